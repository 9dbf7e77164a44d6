"""Interleaved timing rounds, shared by bench/peers and bench/endpoint.py.

On a loaded machine the load drifts over minutes: timing one contender's
repeats back to back hands it whatever the machine did meanwhile. Each round
runs every contender once, in a new random order, and the cells report
medians over the rounds.
"""
import random, statistics, subprocess, time


class RunError(Exception):
    """A run that failed; its message is what the cell reports."""


class Cell:
    def __init__(self):
        self.times = []
        self.errors = []
        # (the partner's seconds, this one's) of each round, where both ran
        self.pairs = []

    def ok(self):
        return bool(self.times) and not self.errors

    def median(self):
        return statistics.median(self.times)

    def paired(self):
        """The median over the rounds of this one's seconds over its
        partner's, or None without pairs."""
        return statistics.median(t / p for p, t in self.pairs) if self.pairs else None

    def error(self):
        """The first failure, with how many runs failed, or None."""
        if not self.errors:
            return None
        runs = len(self.times) + len(self.errors)
        return f"{len(self.errors)} of {runs} runs failed: {self.errors[0]}"


def interleave(runners, runs, rng=random, partner=None):
    """runners: name -> callable giving seconds or raising RunError.
    Returns name -> Cell, in the runners' order. With a partner (one of the
    names), every other runner's run comes right before or right after one
    of the partner's, each way in turn, and its cell keeps the pair: the
    machine's speed, which on a virtual machine can change by half within a
    round, is then the same for both, and their ratio holds where each one's
    median swings."""
    cells = {name: Cell() for name in runners}
    names = [name for name in runners if name != partner]
    if partner and not names:
        names = [partner]

    def run(name):
        try:
            t = runners[name]()
            cells[name].times.append(t)
            return t
        except RunError as e:
            cells[name].errors.append(str(e))
            return None

    for r in range(runs):
        rng.shuffle(names)
        for name in names:
            if not partner or name == partner:
                run(name)
                continue
            # Whichever runs second finds the caches as the first left them.
            if r % 2 == 0:
                p = run(partner)
                t = run(name)
            else:
                t = run(name)
                p = run(partner)
            if p is not None and t is not None:
                cells[name].pairs.append((p, t))
    return {name: cells[name] for name in runners}


def last_line(text):
    lines = [l for l in text.strip().splitlines() if l.strip()]
    return lines[-1][:160] if lines else "no message"


def wall(cmd, cwd=None):
    """A runner timing one whole process; a non-zero exit is a RunError
    carrying the last line the process wrote on standard error."""

    def run():
        start = time.perf_counter()
        r = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, cwd=cwd)
        elapsed = time.perf_counter() - start
        if r.returncode != 0:
            raise RunError(f"exit {r.returncode}: " +
                           last_line(r.stderr.decode("utf-8", "replace")))
        return elapsed

    return run


def inproc(cmd, cwd=None):
    """A runner for a process that times its own work and prints the
    seconds as its last line (start-up and warm-up left out)."""

    def run():
        r = subprocess.run(cmd, capture_output=True, text=True, cwd=cwd)
        if r.returncode != 0:
            raise RunError(f"exit {r.returncode}: " + last_line(r.stderr))
        try:
            return float(r.stdout.strip().splitlines()[-1])
        except (ValueError, IndexError):
            raise RunError("no time printed: " + last_line(r.stdout + r.stderr))

    return run
