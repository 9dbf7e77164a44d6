#!/usr/bin/env python3
"""Lexing cost per corpus language as instructions, for two builds side by
side: the whole process of bench/tokenmix over each 1 MB corpus file, counted
by valgrind's callgrind. Counts repeat exactly from run to run, so they show
a difference of a per cent where timings on a busy or virtual machine swing
by tens of per cents; they do not see cache misses or mispredicted branches
(callgrind's --cache-sim and --branch-sim do, for a file at a time).

    make bench
    bench/instructions.py OLD_BUILD_DIR NEW_BUILD_DIR [--langs python,c] [--jobs N]
    (TINTEL_CORPUS overrides the corpus folder)

Speed is old count / new count: above 1 the new build does less work.
"""
import argparse, math, os, re, subprocess, sys
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from corpus_langs import LANGS  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CORPUS = os.environ.get("TINTEL_CORPUS", os.path.join(ROOT, "build", "corpus"))


def count(build, lexer, path):
    """Instructions of one tokenmix run, or a RuntimeError with valgrind's last line."""
    r = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null",
                        os.path.join(build, "bench", "tokenmix"), lexer, path],
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    m = re.search(r"refs:\s+([\d,]+)", r.stderr)
    if r.returncode != 0 or not m:
        lines = r.stderr.strip().splitlines()
        raise RuntimeError(lines[-1] if lines else f"exit {r.returncode}")
    return int(m.group(1).replace(",", ""))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("old")
    ap.add_argument("new")
    ap.add_argument("--langs", default=",".join(LANGS))
    ap.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) // 2))
    args = ap.parse_args()
    for build in (args.old, args.new):
        if not os.access(os.path.join(build, "bench", "tokenmix"), os.X_OK):
            sys.exit(f"no bench/tokenmix in {build}: build it with make bench")
    files = []
    for lang in args.langs.split(","):
        path = os.path.join(CORPUS, f"{lang}-1mb.{LANGS[lang][0]}")
        if os.path.exists(path):
            files.append((lang, LANGS[lang][1], path))
    with ThreadPoolExecutor(args.jobs) as pool:
        jobs = {(lang, b): pool.submit(count, b, lexer, path)
                for lang, lexer, path in files for b in (args.old, args.new)}
        print(f"{'language':<12}{'old':>12}{'new':>12}{'speed':>8}")
        logs = []
        for lang, _, _ in files:
            try:
                old, new = jobs[(lang, args.old)].result(), jobs[(lang, args.new)].result()
            except RuntimeError as e:
                print(f"{lang:<12}  {e}")
                continue
            logs.append(math.log(old / new))
            print(f"{lang:<12}{old / 1e6:>11.1f}M{new / 1e6:>11.1f}M{old / new:>8.3f}", flush=True)
    if logs:
        print(f"{'geomean':<36}{math.exp(sum(logs) / len(logs)):>8.3f}")


if __name__ == "__main__":
    main()
