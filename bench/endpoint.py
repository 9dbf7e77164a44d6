#!/usr/bin/env python3
"""Times the render endpoint as users call it: the real tinteld on a free
port, each corpus file posted with curl through a socket, with and without
the "Expect: 100-continue" curl sends for large bodies, and the server's peak
resident memory for each request.

    make bench
    bench/endpoint.py [--runs N] [--sizes 1mb,10mb] [--langs python,c] [--classes]
    (TINTELD, TINTEL_CORPUS override the server and corpus paths)

bench/peers imports it for its endpoint column.
"""
import argparse, json, os, re, socket, statistics, subprocess, sys, tempfile, time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from corpus_langs import LANGS  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TINTELD = os.environ.get("TINTELD", os.path.join(ROOT, "build", "cmd", "tinteld", "tinteld"))
CORPUS = os.environ.get("TINTEL_CORPUS", os.path.join(ROOT, "build", "corpus"))


class Server:
    """A tinteld process with a CSRF cookie and token ready for posts."""

    def __init__(self, binary=TINTELD):
        s = socket.socket()
        s.bind(("127.0.0.1", 0))
        self.port = s.getsockname()[1]
        s.close()
        self.work = tempfile.mkdtemp(prefix="tintel-endpoint-")
        self.proc = subprocess.Popen([binary, f"--bind=127.0.0.1:{self.port}"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.url = f"http://127.0.0.1:{self.port}"
        for _ in range(100):
            try:
                socket.create_connection(("127.0.0.1", self.port), 1).close()
                break
            except OSError:
                if self.proc.poll() is not None:
                    raise RuntimeError("tinteld did not start")
                time.sleep(0.05)
        self.jar = os.path.join(self.work, "cookies")
        page = subprocess.run(["curl", "-s", "-c", self.jar, self.url + "/"],
                              capture_output=True, text=True, check=True).stdout
        self.token = re.search(r'name="pellam\.csrf\.Token" value="([^"]*)"', page).group(1)

    def rss_kb(self, key="VmRSS"):
        with open(f"/proc/{self.proc.pid}/status") as f:
            for line in f:
                if line.startswith(key + ":"):
                    return int(line.split()[1])
        return 0

    def reset_peak(self):
        with open(f"/proc/{self.proc.pid}/clear_refs", "w") as f:
            f.write("5")

    def body_file(self, lexer, path, classes=False):
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        out = os.path.join(self.work, "body.json")
        with open(out, "w", encoding="utf-8") as f:
            json.dump({"language": lexer, "style": "monokailight", "text": text,
                       "classes": classes}, f)
        return out

    def post(self, body, expect=True):
        """Wall seconds of one curl call; raises on a failed render."""
        cmd = ["curl", "-s", "-S", "--fail", "-o", os.path.join(self.work, "reply.json"),
               "-b", self.jar, "-H", "Content-Type: application/json",
               "-H", "X-CSRF-Token: " + self.token, "--data-binary", "@" + body,
               self.url + "/api/render"]
        if not expect:
            cmd[1:1] = ["-H", "Expect:"]
        start = time.perf_counter()
        subprocess.run(cmd, check=True)
        elapsed = time.perf_counter() - start
        with open(os.path.join(self.work, "reply.json"), encoding="utf-8") as f:
            reply = json.load(f)
        if "error" in reply:
            raise RuntimeError(reply["error"])
        return elapsed

    def close(self):
        self.proc.terminate()
        self.proc.wait()
        subprocess.run(["rm", "-rf", self.work])


def measure(server, lexer, path, runs, expect=True, classes=False):
    """Median seconds and the largest peak RSS (kB) over the runs."""
    body = server.body_file(lexer, path, classes)
    times, peaks = [], []
    for _ in range(runs):
        server.reset_peak()
        times.append(server.post(body, expect))
        peaks.append(server.rss_kb("VmHWM"))
    return statistics.median(times), max(peaks)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--sizes", default="1mb,10mb")
    ap.add_argument("--langs", default=",".join(LANGS))
    ap.add_argument("--classes", action="store_true")
    args = ap.parse_args()
    server = Server()
    try:
        print(f"tinteld start-up RSS {server.rss_kb() / 1024:.1f} MB; median of {args.runs} curl calls")
        print(f"{'file':<18}{'MB':>7}{'plain s':>9}{'MB/s':>8}{'Expect s':>10}{'MB/s':>8}"
              f"{'peak RSS MB':>13}{'x text':>8}")
        for lang in args.langs.split(","):
            for size in args.sizes.split(","):
                path = os.path.join(CORPUS, f"{lang}-{size}.{LANGS[lang][0]}")
                if not os.path.exists(path):
                    continue
                mb = os.path.getsize(path) / 1e6
                plain, peak = measure(server, LANGS[lang][1], path, args.runs, False, args.classes)
                expect, _ = measure(server, LANGS[lang][1], path, args.runs, True, args.classes)
                print(f"{lang + '-' + size:<18}{mb:>7.1f}{plain:>9.3f}{mb / plain:>8.1f}"
                      f"{expect:>10.3f}{mb / expect:>8.1f}{peak / 1024:>13.1f}"
                      f"{peak / 1024 / mb:>8.1f}")
        print(f"idle RSS after the runs {server.rss_kb() / 1024:.1f} MB")
    finally:
        server.close()


if __name__ == "__main__":
    main()
