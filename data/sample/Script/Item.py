# Items: the user data of an item, as the server stores it.
import ast


def ParseItemUserData(userData):
    # The user data is the text the server writes for an item's attributes:
    # {'<type>':['<value>',...],...}. It is read as a literal (never run), and
    # given back as {b'<type>': [b'<value>', ...]}; text that is not such a
    # dictionary of lists of numbers gives no attributes.
    try:
        value = ast.literal_eval(userData.decode('latin-1'))
    except (ValueError, SyntaxError, MemoryError, RecursionError):
        return {}
    if not isinstance(value, dict):
        return {}
    attributes = {}
    for key, values in value.items():
        if not isinstance(values, list):
            return {}
        try:
            attributes[b'%d' % int(key)] = [b'%d' % int(v) for v in values]
        except (TypeError, ValueError):
            return {}
    return attributes
