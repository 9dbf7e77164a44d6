// Many clients at once against one running program: the first use of every
// lexer from many threads, renders, static files, refusals while bodies
// still arrive, and connections that end mid-request. The server must answer
// each as it would alone, stay up, and (in the ThreadSanitizer build) log no
// race.
#include <gtest/gtest.h>

#include <atomic>
#include <barrier>

#include "process_util.h"

namespace {

using namespace tinteld::proc;

// The option values of the page's language list, entities decoded.
std::vector<std::string> languages(uint16_t port) {
  std::vector<std::string> out;
  auto page = Fetch(port, {"GET", "/", {}, ""});
  if (!page) return out;
  const std::string& html = page->Body;
  const std::string open = "<option value=\"";
  for (std::size_t at = 0; (at = html.find(open, at)) != std::string::npos;) {
    at += open.size();
    std::string raw = html.substr(at, html.find('"', at) - at), name;
    for (std::size_t i = 0; i < raw.size(); ++i) {
      auto semi = raw.find(';', i);
      if (raw[i] != '&' || semi == std::string::npos) {
        name += raw[i];
        continue;
      }
      std::string entity = raw.substr(i + 1, semi - i - 1);
      if (entity == "amp")
        name += '&';
      else if (entity == "lt")
        name += '<';
      else if (entity == "gt")
        name += '>';
      else if (entity == "quot")
        name += '"';
      else if (entity.starts_with("#"))
        name += static_cast<char>(std::stoi(entity.substr(1)));
      i = semi;
    }
    out.push_back(name);
  }
  return out;
}

std::string jsonString(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// A text with a little of what most languages have.
constexpr std::string_view kText =
    R"(#!/bin/sh\n# comment\nx = 1; y := \"two\" + 'three' /* c */\n<a href=\"b\">{{ c }}</a>\n)"
    R"(fn main() { return [1, 2.5e3, 0x1F]; }\n- item\n  key: value\n)";

TEST(Hammer, ManyClientsAtOnce) {
  uint16_t port = freePort();
  Serving srv({TINTELD_BIN, "--bind", "127.0.0.1:" + std::to_string(port)}, port);
  ASSERT_TRUE(srv.alive());
  const Credentials creds = credentials(port);
  const std::vector<std::string> names = languages(port);
  ASSERT_GT(names.size(), 100u);

  constexpr int kThreads = 24;
  constexpr int kRounds = 40;
  std::barrier start(kThreads);
  std::atomic<int> failures{0};
  auto fail = [&](const std::string& what) {
    if (failures++ < 20) ADD_FAILURE() << what;
  };
  const std::string css = "GET /static/tinteld.css HTTP/1.1\r\nHost: t\r\n";
  const std::string refused =
      "POST /api/render HTTP/1.1\r\nHost: t\r\nContent-Type: application/json\r\n"
      "Content-Length: 50000000\r\n\r\n";
  const std::string chunk(16384, 'x');

  auto client = [&](int t) {
    start.arrive_and_wait();
    // Every lexer, first used by many threads at once: each thread walks
    // the whole list from its own place, on one connection.
    {
      Conn c(port);
      for (std::size_t k = 0; k < names.size(); ++k) {
        const std::string& name = names[(k + t * names.size() / kThreads) % names.size()];
        c.clear();
        c.send(renderRequest(creds, "{\"language\":" + jsonString(name) + ",\"text\":\"" +
                                        std::string(kText) + "\"}"));
        std::string reply = c.readReply(120s);
        if (statusOf(reply) != 200 || reply.find("{\"html\":") == std::string::npos)
          fail(name + ": " + reply.substr(0, 300));
        if (c.closed()) break;
      }
    }
    for (int r = 0; r < kRounds; ++r) {
      Conn c(port);
      switch ((r + t) % 6) {
        case 0: {  // a static file twice on one connection
          c.send(css + "\r\n" + css + "\r\n");
          std::string got = c.readUntil([](const std::string& s) { return replyCount(s) == 2; });
          if (replyCount(got) != 2 || statusOf(got) != 200) fail("static: " + got.substr(0, 200));
          break;
        }
        case 1: {  // refused before its body, which keeps coming
          c.send(refused);
          for (int k = 0; k < 32 && c.send(chunk); ++k) {
          }
          std::string got = c.readReply(30s);
          if (statusOf(got) != 403) fail("refusal: " + got.substr(0, 200));
          break;
        }
        case 2:  // half a head, then gone
          c.send(css.substr(0, css.size() / 2));
          break;
        case 3: {  // half a body, then gone
          std::string req = renderRequest(creds, "{\"text\":\"" + std::string(kText) + "\"}");
          c.send(req.substr(0, req.size() - 20));
          break;
        }
        case 4: {  // ends its connection, and bytes keep coming past the drain's second
          c.send(css + "Connection: close\r\n\r\n");
          auto until = std::chrono::steady_clock::now() + 1500ms;
          while (std::chrono::steady_clock::now() < until && c.send(chunk.substr(0, 1024)))
            std::this_thread::sleep_for(2ms);
          break;
        }
        case 5: {  // a render nobody waits for, and one read
          Conn gone(port);
          gone.send(renderRequest(creds, R"({"language":"go","text":"package main"})"));
          const std::string& name = names[(t * kRounds + r) % names.size()];
          c.send(renderRequest(creds, "{\"language\":" + jsonString(name) + ",\"text\":\"" +
                                          std::string(kText) + std::string(kText) + "\"}"));
          std::string got = c.readReply(120s);
          if (statusOf(got) != 200) fail("render " + name + ": " + got.substr(0, 200));
          break;
        }
      }
    }
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) threads.emplace_back(client, t);
  for (auto& t : threads) t.join();

  ASSERT_TRUE(srv.alive()) << "the server died";
  auto page = Fetch(port, {"GET", "/", {}, ""});
  ASSERT_TRUE(page) << page.error();
  EXPECT_EQ(page->Status, 200);
  std::string log = srv.stopAndReadLog();
  EXPECT_EQ(log.find("ThreadSanitizer"), std::string::npos) << log.substr(0, 20000);
}

}  // namespace
