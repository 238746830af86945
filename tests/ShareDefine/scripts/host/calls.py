# Functions that the host tests call: one per kind of result, one that
# raises, and names that are not functions.
import nested

NotAFunction = 5


def ReturnInt():
    return 7


def ReturnBytes():
    return b'\xc4\xe3\xba\xc3'


def ReturnStr():
    return 'text'


def ReturnNone():
    return None


def ReturnFloat():
    return 2.5


def ReturnTuple():
    return (1, b'two')


def ReturnList():
    return [1, 2, 3]


def ReturnDict():
    return {b'key': 1}


def ReturnBool():
    return True


def Add(a, b):
    return a + b


def Divide(a, b):
    return a // b


def Raise():
    Inner()


def Inner():
    raise ValueError('bad value')


def FromNested():
    return nested.Value()
