#!/usr/bin/env python3
"""Times the render endpoint as users call it: the real tinteld on a free
port, each corpus file posted with curl through a socket, with and without
the "Expect: 100-continue" curl sends for large bodies, and from a client
that keeps its connection open (as browsers and scripts do), beside the
highlight driver on the same file (whole process, as bench/peers times it),
and the server's peak resident memory for each request.

    make bench
    bench/endpoint.py [--runs N] [--sizes 1mb,10mb] [--langs python,c] [--classes]
                      [--before OTHER_TINTELD]
    (TINTELD, TINTEL_DRIVER, TINTEL_CORPUS override the server, driver and corpus paths)

Like for like: the driver writes its HTML to /dev/null and each timed post
writes its reply there too, so neither pays for a file. The driver's time
is its whole process (reading the file, lexing, formatting); a post's is
the whole curl process (reading the body file, sending it, the service
decoding, lexing, formatting and escaping the reply, receiving it). Before
the timed rounds one post of each file is kept and checked (a JSON object
whose "html" decodes to the driver's output exactly); each timed post must
then receive a reply of the same size, or its cell reports the difference.

Each round runs the driver and the three posts once, in a random order; the
table gives medians over the rounds and the endpoint's speed as a share of
the driver's: for curl, of the slower of its two posts; for the kept
connection, its own. A curl call starts a process, as the driver does, but
a larger one: the first line gives what each costs with almost nothing to
do (curl posting an empty text, the driver on an empty file), which is part
of every curl cell and of every driver cell. The kept connection pays no
start-up: it is timed from sending the request to the reply's last byte. With --before, a second tinteld
(an older build, say) runs beside the first and takes both posts in the
same rounds, and its share is given too. bench/peers imports it for its
endpoint column.
"""
import argparse, http.client, json, os, re, socket, subprocess, sys, tempfile, time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from corpus_langs import LANGS  # noqa: E402
from rounds import RunError, interleave, last_line, wall  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TINTELD = os.environ.get("TINTELD", os.path.join(ROOT, "build", "cmd", "tinteld", "tinteld"))
CORPUS = os.environ.get("TINTEL_CORPUS", os.path.join(ROOT, "build", "corpus"))
DRIVER = os.environ.get("TINTEL_DRIVER", os.path.join(ROOT, "build", "bench", "highlight"))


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

    def cookie_header(self):
        """The cookies curl keeps in the jar, as a Cookie header."""
        pairs = []
        with open(self.jar) as f:
            for line in f:
                # curl marks HttpOnly cookies with a prefix on the domain.
                if line.startswith("#HttpOnly_"):
                    line = line[len("#HttpOnly_"):]
                elif line.startswith("#") or not line.strip():
                    continue
                fields = line.rstrip("\n").split("\t")
                if len(fields) == 7:
                    pairs.append(f"{fields[5]}={fields[6]}")
        return "; ".join(pairs)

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
        # newline="": the text as the file holds it, CR LF and all, as the driver reads it.
        with open(path, encoding="utf-8", errors="replace", newline="") as f:
            text = f.read()
        out = os.path.join(self.work, "body.json")
        with open(out, "w", encoding="utf-8") as f:
            json.dump({"language": lexer, "style": "monokailight", "text": text,
                       "classes": classes}, f)
        return out

    def _curl(self, body, out, expect, extra=()):
        cmd = ["curl", "-s", "-S", "--fail", "-o", out, *extra,
               "-b", self.jar, "-H", "Content-Type: application/json",
               "-H", "X-CSRF-Token: " + self.token, "--data-binary", "@" + body,
               self.url + "/api/render"]
        if not expect:
            cmd[1:1] = ["-H", "Expect:"]
        return cmd

    def check(self, body, want_html):
        """One post whose reply is read and compared with the HTML the
        driver writes; gives the reply's size in bytes, or raises RunError."""
        out = os.path.join(self.work, "reply.json")
        r = subprocess.run(self._curl(body, out, True), stderr=subprocess.PIPE, text=True)
        if r.returncode != 0:
            raise RunError(f"curl exit {r.returncode}: {r.stderr.strip()[:160]}")
        with open(out, "rb") as f:
            raw = f.read()
        os.unlink(out)
        reply = json.loads(raw)
        if "error" in reply:
            raise RunError(reply["error"][:160])
        if reply.get("html") != want_html:
            raise RunError("the reply's html differs from the driver's output")
        return len(raw)

    def prepare(self, lexer, path, driver, classes=False):
        """The body file of a corpus file and the size of its checked reply;
        driver is the driver's command line for the same file. Raises
        RunError when the driver or the check fails."""
        body = self.body_file(lexer, path, classes)
        want = subprocess.run(driver, capture_output=True)
        if want.returncode != 0:
            raise RunError(f"driver exit {want.returncode}: " +
                           last_line(want.stderr.decode("utf-8", "replace")))
        return body, self.check(body, want.stdout.decode("utf-8"))

    def post(self, body, size, expect=True):
        """Wall seconds of one curl call whose reply goes to /dev/null; a
        failed call or a reply of another size than the checked one raises
        RunError."""
        cmd = self._curl(body, "/dev/null", expect, ["-w", "%{size_download}"])
        start = time.perf_counter()
        r = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        elapsed = time.perf_counter() - start
        if r.returncode != 0:
            raise RunError(f"curl exit {r.returncode}: {r.stderr.strip()[:160]}")
        got = int(r.stdout.strip() or 0)
        if got != size:
            raise RunError(f"reply of {got} bytes, the checked one had {size}")
        return elapsed

    def kept_poster(self, body, size):
        """A runner of posts over one connection that stays open between
        them: wall seconds from sending the request to the reply's last
        byte. A failed post or a reply of another size raises RunError."""
        with open(body, "rb") as f:
            data = f.read()
        headers = {"Content-Type": "application/json", "X-CSRF-Token": self.token,
                   "Cookie": self.cookie_header()}
        conn = http.client.HTTPConnection("127.0.0.1", self.port, timeout=120)

        def run():
            start = time.perf_counter()
            try:
                conn.request("POST", "/api/render", body=data, headers=headers)
                reply = conn.getresponse()
                got = len(reply.read())
            except (OSError, http.client.HTTPException) as e:
                conn.close()  # opened afresh by the next post
                raise RunError(f"kept connection: {e}")
            elapsed = time.perf_counter() - start
            if reply.status != 200:
                raise RunError(f"status {reply.status}")
            if got != size:
                raise RunError(f"reply of {got} bytes, the checked one had {size}")
            return elapsed

        run()  # opens the connection, which later posts keep
        return run

    def poster(self, body, size, expect=True, peaks=None):
        """A runner of one post; with peaks, also keeps the server's peak
        resident memory (kB) of each request."""

        def run():
            if peaks is not None:
                self.reset_peak()
            t = self.post(body, size, expect)
            if peaks is not None:
                peaks.append(self.rss_kb("VmHWM"))
            return t

        return run

    def close(self):
        self.proc.terminate()
        self.proc.wait()
        subprocess.run(["rm", "-rf", self.work])


def cell_text(cell, mb, width):
    """Median seconds and MB/s, or the error across both columns."""
    if not cell.ok():
        return f"  {cell.error() or 'no runs'}"
    t = cell.median()
    return f"{t:>{width}.3f}{mb / t:>8.1f}"


def start_up_costs(server, runs):
    """Median seconds of curl posting an empty text and of the driver on an
    empty file: what a call costs either of them before any work."""
    empty_text = os.path.join(server.work, "empty.txt")
    open(empty_text, "w").close()
    driver = [DRIVER, "plaintext", "monokailight", empty_text]
    body, size = server.prepare("plaintext", empty_text, driver)
    cells = interleave({"curl": server.poster(body, size, False), "driver": wall(driver)}, runs)
    return {name: cell.median() if cell.ok() else float("nan") for name, cell in cells.items()}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--sizes", default="1mb,10mb")
    ap.add_argument("--langs", default=",".join(LANGS))
    ap.add_argument("--classes", action="store_true")
    ap.add_argument("--before", help="another tinteld timed in the same rounds")
    args = ap.parse_args()
    if not os.access(DRIVER, os.X_OK):
        sys.exit("build the driver first: make bench")
    server = Server()
    before = Server(args.before) if args.before else None
    try:
        print(f"tinteld start-up RSS {server.rss_kb() / 1024:.1f} MB; {args.runs} interleaved "
              "rounds, median seconds; share = endpoint MB/s / driver MB/s")
        fixed = start_up_costs(server, max(args.runs, 9))
        print(f"with nothing to do: curl posting an empty text {fixed['curl'] * 1000:.1f} ms, "
              f"the driver on an empty file {fixed['driver'] * 1000:.1f} ms")
        print(f"{'file':<18}{'MB':>6}{'driver s':>10}{'MB/s':>8}{'plain s':>9}{'MB/s':>8}"
              f"{'Expect s':>10}{'MB/s':>8}{'share':>7}{'kept s':>8}{'MB/s':>8}{'share':>7}"
              f"{'peak RSS MB':>13}{'x text':>8}"
              + (f"{'before s':>10}{'share':>7}" if before else ""))
        for lang in args.langs.split(","):
            for size in args.sizes.split(","):
                path = os.path.join(CORPUS, f"{lang}-{size}.{LANGS[lang][0]}")
                if not os.path.exists(path):
                    continue
                mb = os.path.getsize(path) / 1e6
                driver = [DRIVER, LANGS[lang][1], "monokailight", path]
                if args.classes:
                    driver.append("--classes")
                line = f"{lang + '-' + size:<18}{mb:>6.1f}"
                try:
                    body, reply_size = server.prepare(LANGS[lang][1], path, driver, args.classes)
                    if before:
                        old_body, old_size = before.prepare(LANGS[lang][1], path, driver,
                                                            args.classes)
                except RunError as e:
                    print(line + f"  {e}", flush=True)
                    continue
                peaks = []
                runners = {"driver": wall(driver),
                           "plain": server.poster(body, reply_size, False, peaks),
                           "expect": server.poster(body, reply_size, True),
                           "kept": server.kept_poster(body, reply_size)}
                if before:
                    runners["before plain"] = before.poster(old_body, old_size, False)
                    runners["before expect"] = before.poster(old_body, old_size, True)
                cells = interleave(runners, args.runs)
                line += cell_text(cells["driver"], mb, 10)
                line += cell_text(cells["plain"], mb, 9) + cell_text(cells["expect"], mb, 10)
                if all(c.ok() for c in cells.values()):
                    slowest = max(cells["plain"].median(), cells["expect"].median())
                    line += f"{cells['driver'].median() / slowest:>7.2f}"
                    line += cell_text(cells["kept"], mb, 8)
                    line += f"{cells['driver'].median() / cells['kept'].median():>7.2f}"
                    line += f"{max(peaks) / 1024:>13.1f}{max(peaks) / 1024 / mb:>8.1f}"
                    if before:
                        old_slowest = max(cells["before plain"].median(),
                                          cells["before expect"].median())
                        line += f"{old_slowest:>10.3f}{cells['driver'].median() / old_slowest:>7.2f}"
                print(line, flush=True)
        # Freed buffers are kept for the next render while renders come, and
        # given back once they have stopped for half a second.
        right_after = server.rss_kb() / 1024
        time.sleep(2)
        print(f"RSS right after the runs {right_after:.1f} MB, "
              f"idle after 2 s at rest {server.rss_kb() / 1024:.1f} MB")
    finally:
        server.close()
        if before:
            before.close()


if __name__ == "__main__":
    main()
