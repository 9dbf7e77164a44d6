-- wrk script for tinteld: each thread first fetches the page for the CSRF
-- cookie and token, then sends render requests mixing languages, styles and
-- "classes", with page and static-file requests among them.
--
-- Every reply is checked against the reply the same request got alone
-- (written by the runner into EXPECT_DIR): each render text ends in a nonce
-- that names its case, so a reply that was cut short, mixed with another or
-- sent to the wrong connection does not match.
local dir = os.getenv("EXPECT_DIR") or error("EXPECT_DIR is not set")

local function slurp(path)
  local f = assert(io.open(path, "rb"))
  local s = f:read("*a")
  f:close()
  return s
end

-- Render cases: language, style, classes, text, and where the nonce goes
-- (in a comment or string, so that each lexer keeps it in one token).
local cases = {
  {"python", "monokai", false, "def f(x):\n    return 'a' + str(x)\n", "# %s\n"},
  {"c", "github", true, "#include <stdio.h>\nint main(void) { return printf(\"%d\\n\", 1); }\n", "// %s\n"},
  {"html", "vim", false, "<p class=\"a\">&amp; <b>bold</b></p>\n<script>var a = 1 < 2;</script>\n", "<!-- %s -->\n"},
  {"javascript", "dracula", true, "const re = /a+b/g; let s = `t ${re}`;\n", "// %s\n"},
  {"bash", "solarized-dark", false, "for f in *.txt; do echo \"$f\" | wc -l; done\n", "# %s\n"},
  {"json", "monokailight", true, "{\"a\": [1, 2.5, true, null], \"u\": \"\\u2028\",\n", "\"n\": \"%s\"}\n"},
  {"", "abap", false, "#!/usr/bin/env python\nprint('guess me')\n", "# %s\n"},
  {"nosuchlanguage", "nosuchstyle", true, "plain <text> & more\n", "%s\n"},
}

local function jsonString(s)
  s = s:gsub('[%c"\\]', function(c)
    if c == '"' then return '\\"' elseif c == "\\" then return "\\\\"
    elseif c == "\n" then return "\\n" else return string.format("\\u%04x", c:byte()) end
  end)
  return '"' .. s .. '"'
end

-- The nonce: "zq", two digits of case, six of sequence; replies are compared
-- with the sequence digits zeroed.
local function body(k, seq)
  local c = cases[k]
  return "{\"language\":" .. jsonString(c[1]) .. ",\"style\":" .. jsonString(c[2]) ..
         ",\"classes\":" .. tostring(c[3]) .. ",\"text\":" ..
         jsonString(c[4] .. string.format(c[5], string.format("zq%02d%06d", k, seq))) .. "}"
end

-- "record": one connection, one request at a time, each case once with
-- the nonce zeroed, each reply written to EXPECT_DIR. Otherwise the load,
-- checked against those replies.
function init(args)
  recording = args[1] == "record"
  if not recording then
    expected = {}
    for k = 1, #cases do expected[k] = slurp(dir .. "/reply-" .. k .. ".json") end
    page = slurp(dir .. "/page.html")
    statics = {[slurp(dir .. "/static-1")] = true, [slurp(dir .. "/static-2")] = true}
  end
  cookie, token = nil, nil
  seq, n = 0, 0
  mismatches, checked = 0, 0
  step = 0  -- recording: what the last request asked for
end

local function post(k, s)
  return wrk.format("POST", "/api/render", {
    ["Content-Type"] = "application/json",
    ["Cookie"] = cookie,
    ["X-CSRF-Token"] = token,
  }, body(k, s))
end

local function save(name, b)
  local f = assert(io.open(dir .. "/" .. name, "wb"))
  f:write(b)
  f:close()
end

local threads = {}
function setup(thread)
  table.insert(threads, thread)
end

-- The page's CSRF field differs on every reply, and so does the asset
-- version of a box on disk (its time is now): compare them masked.
local function maskToken(s)
  s = s:gsub('name="pellam%.csrf%.Token" value="[^"]*"', 'name="pellam.csrf.Token" value=""')
  return (s:gsub("%?v=%d+", "?v="))
end

function request()
  if not token then return wrk.format("GET", "/") end
  if recording then
    step = step + 1
    if step <= #cases then return post(step, 0) end
    if step == #cases + 1 then return wrk.format("GET", "/", {["Cookie"] = cookie}) end
    if step == #cases + 2 then return wrk.format("GET", "/static/tinteld.css") end
    return wrk.format("GET", "/static/tinteld.js")
  end
  n = n + 1
  local m = n % 10
  if m == 0 then return wrk.format("GET", "/", {["Cookie"] = cookie}) end
  if m == 5 then return wrk.format("GET", (n % 20 == 5) and "/static/tinteld.css" or "/static/tinteld.js") end
  seq = (seq + 1) % 1000000
  return post(n % #cases + 1, seq)
end

local function bad(what, b)
  mismatches = mismatches + 1
  if mismatches == 1 then
    io.stderr:write("mismatch (" .. what .. "), reply in " .. dir .. "/mismatch\n")
    save("mismatch", b)
  end
end

function response(status, headers, b)
  if not token then
    local c = headers["Set-Cookie"] or headers["set-cookie"]
    local t = b:match('name="pellam%.csrf%.Token" value="([^"]*)"')
    if c and t then
      cookie, token = c:match("^([^;]*)"), t
    end
    return
  end
  if recording then
    if status ~= 200 then error("recording: status " .. status .. " for step " .. step) end
    if step <= #cases then save("reply-" .. step .. ".json", b)
    elseif step == #cases + 1 then save("page.html", maskToken(b))
    elseif step == #cases + 2 then save("static-1", b)
    elseif step == #cases + 3 then save("static-2", b) end
    return
  end
  if status < 200 or status > 299 then return end  -- wrk counts these
  checked = checked + 1
  if b:sub(1, 1) == "{" then
    local k = b:match("zq(%d%d)%d%d%d%d%d%d")
    if not k or b:gsub("zq(%d%d)%d%d%d%d%d%d", "zq%1000000") ~= expected[tonumber(k)] then
      bad("render", b)
    end
  elseif b:find("<html", 1, true) then
    if maskToken(b) ~= page then bad("page", b) end
  elseif not statics[b] then
    bad("static", b)
  end
end

function done(summary, latency, requests)
  local total, checked = 0, 0
  for _, t in ipairs(threads) do
    total = total + (t:get("mismatches") or 0)
    checked = checked + (t:get("checked") or 0)
  end
  io.write(string.format("latency p50 %.2f ms, p90 %.2f ms, p99 %.2f ms, max %.2f ms\n",
    latency:percentile(50) / 1000, latency:percentile(90) / 1000,
    latency:percentile(99) / 1000, latency.max / 1000))
  io.write(string.format(
    "requests %d, rps %.0f, non-2xx %d, socket errors %d, mismatches %d of %d checked\n",
    summary.requests, summary.requests / (summary.duration / 1e6), summary.errors.status,
    summary.errors.connect + summary.errors.read + summary.errors.write + summary.errors.timeout,
    total, checked))
end
