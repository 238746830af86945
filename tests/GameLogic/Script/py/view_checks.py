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
