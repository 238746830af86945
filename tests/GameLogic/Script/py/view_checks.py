# What the view tests share: a call that the script boundary refuses.


def fails(call, *args):
    """True when the call raised RuntimeError(0): a failed interface
    assertion, or a view that is unbound or gone."""
    try:
        call(*args)
    except RuntimeError as e:
        assert e.args == (0,), e.args
        return True
    return False


def overload_error(call, *args):
    """The text of the NotImplementedError that a call matching none of a
    method's overloads raises."""
    try:
        call(*args)
    except NotImplementedError as e:
        return str(e)
    raise AssertionError("no error")
