# Functions that the queue tests run. Each records its call in `calls`.
import LoaderHelper

calls = []


def Reset():
    del calls[:]


def Record(value):
    calls.append(('Record', value))


def Other(value):
    calls.append(('Other', value))


def Player(obj, value):
    calls.append(('Player', obj, value))


def Fail(value):
    calls.append(('Fail', value))
    raise RuntimeError('failing on purpose')


def Requeue(value):
    # Queues itself again while its queue is being run.
    calls.append(('Requeue', value))
    if value > 0:
        LoaderHelper.Queue(b'Requeue', value - 1)


def InitFromClass():
    calls.append(('InitFromClass',))
