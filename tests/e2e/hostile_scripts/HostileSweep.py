# Calls every method of the script modules with hostile values, inside the
# server's own interpreter, while a player is logged in.
#
# The table of what to call is made here from the modules themselves: each
# class (a "<Class>_swigregister" function of an "_IPY_*" module), each of its
# functions ("<Class>_<Method>", "new_<Class>", "delete_<Class>"), its arity
# (asked of the function: a call with too many and with no arguments fails
# before anything runs and names the counts, or lists the prototypes of an
# overloaded one) and the type of each argument (a call whose arguments do not
# convert names the first that does not, and runs nothing).
#
# Console lines drive it ("hostile start SEED LIMIT PLAYER_ID", then
# "hostile run" until it says done); what it does goes to files in
# <root>/hostile/: table.tsv (the table), calls.log (one line per call,
# written before the call and finished after it, so a call that never ends
# is the unfinished last line) and status.txt.
import os
import random
import re
import sys
import time

import IPY_GameWorld1

# A batch of calls runs for about this long, then the server's pass goes on.
BATCH_SECONDS = 0.5
# With a limit, every method gets these cases; the sampled ones get all.
LIGHT_CASES = ('plain', 'None as self', 'too few', 'too many')

INT_TYPES = {'int', 'DWORD', 'WORD', 'BYTE', 'unsigned int', 'unsigned short', 'short', 'unsigned char',
             'long', 'unsigned long', 'long long', 'unsigned long long', 'size_t', 'int32_t', 'uint32_t',
             'uint16_t', 'uint8_t', 'int64_t', 'uint64_t', 'signed char'}
TEXT_TYPES = {'char *', 'char const *', 'const char *', 'std::string', 'std::string const &',
              'const std::string &'}
# Methods whose name holds one of these words end something (a session, an
# object, a list): they run after all the others.
ENDING_WORDS = {'Kick', 'Logout', 'LogOut', 'Close', 'Clear', 'Delete', 'Del', 'Destroy', 'Free', 'Disconnect',
                'Leave', 'Exit', 'Release', 'Remove', 'Kill', 'Die', 'Dead', 'Stop', 'Quit', 'Dismiss',
                'Disband', 'Reset', 'Erase', 'Cancel', 'End', 'Finish', 'Out', 'Offline', 'Shutdown'}
ENDING_PHRASES = ('ChangeMap', 'ChangeWorld', 'SetDead', 'Reborn', 'Teleport')
# The classes whose ending methods run last of all: the logged-in player and
# what holds the map's players.
LAST_CLASSES = ('IPY_Player', 'IPY_PlayerManager', 'IPY_GameWorld')

ARGUMENT_FAIL = re.compile(r"in method '[^']*', argument (\d+) of type '(.*)'$")
COUNT_FAIL = re.compile(r"expected (at least |at most )?(\d+) arguments?, got \d+")

# The sweep lives on sys: a call may reload the scripts, which would empty
# this module's globals.
HOLDER = '_hostile_sweep'


class Sentinel(object):
    """An object no argument conversion takes (and a truth value, which a
    bool argument takes)."""


SENT = Sentinel()


def root_folder():
    return os.environ.get('MAPSERVER_ROOT') or os.getcwd()


def camel_words(name):
    return re.findall(r'[A-Z][a-z0-9]*|[a-z0-9]+', name)


def is_ending(function):
    if function.startswith('delete_'):
        return True
    method = function.split('_', 2)[-1] if function.startswith('IPY_') else function
    words = set(camel_words(method))
    return bool(words & ENDING_WORDS) or any(p in method for p in ENDING_PHRASES)


def prototypes(message):
    """The argument types of each prototype an overload error lists."""
    found = []
    for line in message.splitlines()[2:]:
        line = line.strip()
        at = line.find('(')
        if at < 0 or not line.endswith(')'):
            continue
        inner = line[at + 1:-1]
        params, depth, cur = [], 0, ''
        for ch in inner:
            if ch == '<':
                depth += 1
            elif ch == '>':
                depth -= 1
            if ch == ',' and depth == 0:
                params.append(cur.strip())
                cur = ''
            else:
                cur += ch
        if cur.strip():
            params.append(cur.strip())
        found.append((line[:at], params))
    return found


class Entry:
    """One function of the table: its class, arity and argument types."""

    def __init__(self, module, cls, name, func):
        self.module = module
        self.cls = cls
        self.name = name
        self.func = func
        self.arity = None      # (least, most)
        self.types = []        # per argument, '?' when unknown
        self.how = ''


class Sweep:
    def __init__(self, seed, limit, player_id):
        self.seed = seed
        self.limit = limit
        self.player_id = player_id
        self.folder = os.path.join(root_folder(), 'hostile')
        os.makedirs(self.folder, exist_ok=True)
        self.log = open(os.path.join(self.folder, 'calls.log'), 'w', buffering=1)
        self.fake = open(os.path.join(self.folder, 'fakepacks.txt'), 'w')
        self.seq = 0
        self.pool = {}          # class name -> a live instance
        self.gone = {}          # class name -> a proxy whose object is gone
        self.made = set()       # classes whose instance the script made itself
        self.entries = []
        self.unknown = []
        self.plan = []
        self.at = 0
        self.modules = {}
        self.proxy_classes = {}
        self.slow = 0
        self.big_text = b'H' * (1 << 20)

    # ---------------------------------------------------------- one call

    def call(self, what, func, args):
        """Calls func(*args), timed, with a line in calls.log written before
        it and finished after it; (True, result) or (False, exception)."""
        self.seq += 1
        if 'FakePack' in func.__name__ and args and isinstance(args[1:2] and args[1], bytes):
            # The bytes a script sends its client as they are: they need not
            # read as any record.
            self.fake.write(args[1].hex() + '\n')
            self.fake.flush()
        self.log.write('%d\t%s\t%s\t' % (self.seq, func.__name__, what))
        self.log.flush()
        start = time.perf_counter()
        try:
            result = func(*args)
            ok = True
        except BaseException as e:  # noqa: B902 - every ending is what is looked at
            result = e
            ok = False
        spent = time.perf_counter() - start
        if ok:
            outcome = 'returned'
            self.learn(result)
        else:
            outcome = '%s: %s' % (type(result).__name__, str(result).replace('\n', ' ')[:160])
        self.log.write('%.6f\t%s\n' % (spent, outcome))
        return ok, result

    def learn(self, value):
        """Keeps a view that a call handed out, as the instance of its class
        when there is none yet."""
        name = type(value).__name__
        if name in self.proxy_classes and name not in self.pool and getattr(value, 'this', None) is not None:
            self.pool[name] = value

    # ---------------------------------------------------------- the table

    def collect(self):
        helpers_seen = set()
        for modname in sorted(n for n in sys.modules if n.startswith('_IPY_')):
            module = sys.modules[modname]
            try:
                proxy = __import__(modname[1:])
            except ImportError:
                proxy = None
            names = dir(module)
            classes = sorted((f[:-len('_swigregister')] for f in names if f.endswith('_swigregister')),
                             key=len, reverse=True)
            for cls in classes:
                if proxy is not None and hasattr(proxy, cls):
                    self.proxy_classes.setdefault(cls, getattr(proxy, cls))
            owned = {}
            for f in names:
                if f.endswith(('_swigregister', '_swiginit')) or not callable(getattr(module, f)):
                    continue
                base = f[4:] if f.startswith('new_') else f[7:] if f.startswith('delete_') else f
                cls = next((c for c in classes if base == c or base.startswith(c + '_')), None)
                if cls is not None:
                    owned[f] = cls
            for f, cls in sorted(owned.items()):
                # The helper containers are the same in every module: swept once.
                if cls in ('IntVector', 'DoubleVector', 'PairInt', 'SwigPyIterator'):
                    if (cls, f) in helpers_seen:
                        continue
                    helpers_seen.add((cls, f))
                self.entries.append(Entry(modname, cls, f, getattr(module, f)))
            self.modules[modname] = module

    def measure(self, e):
        """The arity and argument types of a function, asked of it by calls
        that fail before anything runs."""
        ok, r = self.call('arity: too many', e.func, [SENT] * 40)
        text = '' if ok else str(r)
        most = least = None
        if e.name.endswith('__') and (ok and r is NotImplemented or isinstance(r, SystemError)):
            # A binary operator answers NotImplemented to what it does not
            # take (the helper iterator's with the count's error still set).
            least = most = 2
            e.how = 'operator'
        elif isinstance(r, NotImplementedError):
            least, most = self.overloads(e, text)
        elif 'takes exactly one argument' in text:
            least = most = 1
        elif 'takes no arguments' in text:
            least = most = 0
        else:
            m = COUNT_FAIL.search(text)
            if m:
                most = int(m.group(2))
                if not m.group(1):
                    least = most
        if most is not None and least is None:
            ok, r = self.call('arity: none', e.func, [])
            text = '' if ok else str(r)
            m = COUNT_FAIL.search(text)
            if m:
                least = int(m.group(2))
            elif isinstance(r, NotImplementedError):
                least, most = self.overloads(e, text)
            else:
                least = 0
        if most is None:
            e.arity = None
            e.how = 'unknown: ' + text[:80].replace('\n', ' ')
            return
        e.arity = (least, most)

    def overloads(self, e, text):
        """(least, most) arguments of an overloaded function, from the
        prototypes its error lists; its types are the longest one's."""
        protos = prototypes(text)
        if not protos:
            return None, None
        method = not e.name.startswith('new_')
        counts = [len(p) + (1 if '::' in n and method else 0) for n, p in protos]
        longest = max(protos, key=lambda p: len(p[1]))
        e.types = ([e.cls + ' *'] if '::' in longest[0] and method else []) + longest[1]
        e.how = 'overloaded'
        return min(counts), max(counts)

    def argument_types(self, e, count):
        types = ['?'] * count
        k = 0
        while k < count:
            args = [self.sample(t) for t in types[:k]] + [SENT] * (count - k)
            ok, r = self.call('types: argument %d' % (k + 1), e.func, args)
            m = None if ok else ARGUMENT_FAIL.search(str(r))
            if m is None or int(m.group(1)) <= k:
                break
            at = int(m.group(1)) - 1
            types[at] = m.group(2)
            k = at + 1
        return types

    # ---------------------------------------------------------- values

    def instance(self, cls):
        """A live view of cls: one handed out for it, else one of a class
        derived from it, else one the script made itself."""
        if cls in self.pool and cls not in self.made:
            return self.pool[cls]
        proxy = self.proxy_classes.get(cls)
        if proxy is not None:
            for name in sorted(self.pool):
                if name not in self.made and isinstance(self.pool[name], proxy):
                    return self.pool[name]
        return self.pool.get(cls)

    def gone_view(self, cls):
        """A proxy of cls whose object is gone (made by the script, then
        destroyed); one of another class when cls cannot be made so."""
        if cls not in self.gone:
            made = None
            proxy = self.proxy_classes.get(cls)
            module = next((m for m in self.modules.values() if hasattr(m, 'delete_' + cls)), None)
            if proxy is not None and module is not None and hasattr(module, 'new_' + cls):
                try:
                    made = proxy()
                    getattr(module, 'delete_' + cls)(made)
                except BaseException:  # noqa: B902
                    made = None
            self.gone[cls] = made
        if self.gone[cls] is not None or cls == 'IPY_TPoint':
            return self.gone[cls]
        return self.gone_view('IPY_TPoint')

    def sample(self, t):
        """A plain value of the type t."""
        t = t.strip()
        if t in INT_TYPES or t.startswith('enum '):
            return 0
        if t in TEXT_TYPES or t.startswith('char ['):
            return b'hostile'
        if t == 'char':
            return b'h'
        if t in ('double', 'float'):
            return 0.0
        if t == 'bool':
            return False
        if t.endswith('*') or t.endswith('&'):
            return self.instance(t.rstrip('*& ').replace('const ', '').strip())
        return 0

    def wrong_class(self, cls):
        other = 'IPY_TPoint' if cls == 'IPY_GameWorld' else 'IPY_GameWorld'
        return self.instance(other)

    def hostile_values(self, cls, t):
        wanted = t.rstrip('*& ').replace('const ', '').strip() if t.endswith(('*', '&')) else cls
        return [
            ('None', None),
            ('wrong type', u'text'),
            ('-1', -1), ('0', 0), ('2**31-1', 2 ** 31 - 1), ('2**31', 2 ** 31), ('2**63', 2 ** 63),
            ('-2**63', -2 ** 63),
            ('1 MiB text', self.big_text),
            ('zero bytes', b'a\x00b\x00'),
            ('wrong class', self.wrong_class(wanted)),
            ('gone view', self.gone_view(wanted)),
        ]

    # ---------------------------------------------------------- the plan

    def cases(self, e, full):
        """(name, arguments) of every call of the entry, built when it runs."""
        least, most = e.arity
        types = e.types + ['?'] * (most - len(e.types))
        plain = [self.sample(t) for t in types[:most]]
        # A function of the class whose first argument is not the class's own
        # is a static one; any other's first argument is the object itself.
        if most and not e.name.startswith('new_') and types[0] in ('?', e.cls + ' *'):
            plain[0] = self.instance(e.cls)
        out = [('plain', plain)]
        if most >= 1 and not e.name.startswith('new_'):
            out.append(('None as self', [None] + plain[1:]))
        if least >= 1:
            out.append(('too few', plain[:least - 1]))
        out.append(('too many', plain + [0]))
        if full:
            for i in range(most):
                for name, value in self.hostile_values(e.cls, e.types[i] if i < len(e.types) else '?'):
                    if i == 0 and name == 'None' and out[1][0] == 'None as self':
                        continue
                    args = list(plain)
                    args[i] = value
                    out.append(('argument %d: %s' % (i + 1, name), args))
        return out

    def prepare(self):
        self.collect()
        world = IPY_GameWorld1.IPY_GameWorld()
        self.pool['IPY_GameWorld'] = world
        player = world.GetPlayerManager().FindPlayerByID(self.player_id)
        if player is not None:
            self.pool['IPY_Player'] = player
        for e in self.entries:
            self.measure(e)
        self.discover()
        self.made_by_script()
        # The argument types are asked with a live view as the object, so
        # that the conversion reaches the arguments after it.
        for e in self.entries:
            if e.arity is not None and not e.types:
                e.types = self.argument_types(e, e.arity[1])
        self.write_table()
        measured = sorted((e for e in self.entries if e.arity is not None), key=lambda e: (e.cls, e.name))
        rng = random.Random(self.seed)
        full = set(id(e) for e in measured)
        if self.limit and self.limit < len(measured):
            full = set(id(e) for e in rng.sample(measured, self.limit))
        first = [e for e in measured if not is_ending(e.name)]
        last = [e for e in measured if is_ending(e.name)]
        last.sort(key=lambda e: (e.cls in LAST_CLASSES, LAST_CLASSES.index(e.cls) if e.cls in LAST_CLASSES else 0,
                                 e.name.startswith('delete_'), e.name))
        self.plan = [(e, id(e) in full) for e in first + last]
        self.unknown = [e for e in self.entries if e.arity is None]

    def discover(self):
        """Views the logged-in player and the world hand out: every getter
        without arguments, and those of an index given 0, three levels deep."""
        getters = {}
        for e in self.entries:
            method = e.name[len(e.cls) + 1:]
            if e.arity and method.startswith('Get') and not is_ending(e.name):
                if e.arity[0] <= 1 <= e.arity[1]:
                    getters.setdefault(e.cls, []).append((e, []))
                elif e.arity[0] <= 2 <= e.arity[1] and method.endswith(('ByIndex', 'At', 'ByIdx', 'AtIndex')):
                    getters.setdefault(e.cls, []).append((e, [0]))
        done = set()
        for _depth in range(3):
            for cls in sorted(self.pool):
                if cls in done:
                    continue
                done.add(cls)
                for e, extra in getters.get(cls, []):
                    self.call('discover', e.func, [self.pool[cls]] + extra)

    def made_by_script(self):
        """An instance that the script makes itself for every class that
        nothing handed out and that scripts may make."""
        for cls, proxy in sorted(self.proxy_classes.items()):
            if cls in self.pool:
                continue
            if not any(hasattr(m, 'new_' + cls) for m in self.modules.values()):
                continue
            ok, made = self.call('make', proxy, [])
            if ok and made is not None:
                self.pool[cls] = made
                self.made.add(cls)

    def write_table(self):
        with open(os.path.join(self.folder, 'table.tsv'), 'w') as fh:
            fh.write('module\tclass\tfunction\tleast\tmost\ttypes\tinstance\n')
            for e in self.entries:
                least, most = e.arity or ('?', '?')
                fh.write('%s\t%s\t%s\t%s\t%s\t%s\t%s\n' % (e.module, e.cls, e.name, least, most,
                                                            ','.join(e.types) or e.how, int(e.cls in self.pool)))

    # ---------------------------------------------------------- running

    def run_batch(self):
        end = time.perf_counter() + BATCH_SECONDS
        while self.at < len(self.plan) and time.perf_counter() < end:
            e, full = self.plan[self.at]
            self.at += 1
            for what, args in self.cases(e, full):
                if what not in LIGHT_CASES and not full:
                    continue
                self.call(what, e.func, args)
        self.status('done' if self.at >= len(self.plan) else 'running')

    def status(self, state):
        with open(os.path.join(self.folder, 'status.tmp'), 'w') as fh:
            fh.write('%s %d %d %d %d %d %d\n' % (state, self.at, len(self.plan), self.seq,
                                               sum(1 for _e, f in self.plan if f), len(self.entries),
                                               len(self.unknown)))
        os.replace(os.path.join(self.folder, 'status.tmp'), os.path.join(self.folder, 'status.txt'))


def OnCMD(tick):
    sweep = getattr(sys, HOLDER, None)
    words = IPY_GameWorld1.IPY_GameWorld().GetCurrentCMD().split()
    if not words or words[0] != b'hostile':
        return
    if words[1:2] == [b'start']:
        seed, limit, player_id = (int(w) for w in words[2:5])
        sweep = Sweep(seed, limit, player_id)
        setattr(sys, HOLDER, sweep)
        try:
            sweep.prepare()
        except Exception:
            # The sweep's own fault, not the server's: told to the test.
            import traceback
            with open(os.path.join(sweep.folder, 'error.txt'), 'w') as fh:
                fh.write(traceback.format_exc())
            sweep.status('broken')
            return
        sweep.status('ready')
    elif words[1:2] == [b'run'] and sweep is not None:
        sweep.run_batch()
