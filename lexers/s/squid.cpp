/*
 * Builds the lexer for Squid configuration files. They have little structure, so "root" mostly
 * sorts words by list: directives and access-list types become keywords, option values constants,
 * and cache-manager words strings. Addresses and numbers follow, and a run of non-space characters
 * that fits nothing else is plain text. The address pattern is put together from smaller pieces
 * when the rules are built. The only other state is "comment", which a "#" enters and which is
 * left again after one rule.
 */
#include <string>

#include "lexers/s/s.h"
#include "tintel/tintel.h"

namespace tintel::lexers::s {

// Null until initSquid has run.
const Lexer* Squidconf = nullptr;

namespace {

// Directives, option values, cache-manager words, "stats/" pages, "log/"
// actions and access-list types, each in its order.
constexpr std::string_view squidDirectives[] = {  // 186
    "access_log", "acl", "always_direct", "announce_host", "announce_period", "announce_port",
    "announce_to", "anonymize_headers", "append_domain", "as_whois_server", "auth_param_basic",
    "authenticate_children", "authenticate_program", "authenticate_ttl", "broken_posts",
    "buffered_logs", "cache_access_log", "cache_announce", "cache_dir", "cache_dns_program",
    "cache_effective_group", "cache_effective_user", "cache_host", "cache_host_acl",
    "cache_host_domain", "cache_log", "cache_mem", "cache_mem_high", "cache_mem_low", "cache_mgr",
    "cachemgr_passwd", "cache_peer", "cache_peer_access", "cahce_replacement_policy",
    "cache_stoplist", "cache_stoplist_pattern", "cache_store_log", "cache_swap", "cache_swap_high",
    "cache_swap_log", "cache_swap_low", "client_db", "client_lifetime", "client_netmask",
    "connect_timeout", "coredump_dir", "dead_peer_timeout", "debug_options", "delay_access",
    "delay_class", "delay_initial_bucket_level", "delay_parameters", "delay_pools", "deny_info",
    "dns_children", "dns_defnames", "dns_nameservers", "dns_testnames", "emulate_httpd_log",
    "err_html_text", "fake_user_agent", "firewall_ip", "forwarded_for", "forward_snmpd_port",
    "fqdncache_size", "ftpget_options", "ftpget_program", "ftp_list_width", "ftp_passive",
    "ftp_user", "half_closed_clients", "header_access", "header_replace", "hierarchy_stoplist",
    "high_response_time_warning", "high_page_fault_warning", "hosts_file", "htcp_port",
    "http_access", "http_anonymizer", "httpd_accel", "httpd_accel_host", "httpd_accel_port",
    "httpd_accel_uses_host_header", "httpd_accel_with_proxy", "http_port", "http_reply_access",
    "icp_access", "icp_hit_stale", "icp_port", "icp_query_timeout", "ident_lookup",
    "ident_lookup_access", "ident_timeout", "incoming_http_average", "incoming_icp_average",
    "inside_firewall", "ipcache_high", "ipcache_low", "ipcache_size", "local_domain", "local_ip",
    "logfile_rotate", "log_fqdn", "log_icp_queries", "log_mime_hdrs", "maximum_object_size",
    "maximum_single_addr_tries", "mcast_groups", "mcast_icp_query_timeout", "mcast_miss_addr",
    "mcast_miss_encode_key", "mcast_miss_port", "memory_pools", "memory_pools_limit",
    "memory_replacement_policy", "mime_table", "min_http_poll_cnt", "min_icp_poll_cnt",
    "minimum_direct_hops", "minimum_object_size", "minimum_retry_timeout", "miss_access",
    "negative_dns_ttl", "negative_ttl", "neighbor_timeout", "neighbor_type_domain", "netdb_high",
    "netdb_low", "netdb_ping_period", "netdb_ping_rate", "never_direct", "no_cache",
    "passthrough_proxy", "pconn_timeout", "pid_filename", "pinger_program", "positive_dns_ttl",
    "prefer_direct", "proxy_auth", "proxy_auth_realm", "query_icmp", "quick_abort",
    "quick_abort_max", "quick_abort_min", "quick_abort_pct", "range_offset_limit", "read_timeout",
    "redirect_children", "redirect_program", "redirect_rewrites_host_header", "reference_age",
    "refresh_pattern", "reload_into_ims", "request_body_max_size", "request_size",
    "request_timeout", "shutdown_lifetime", "single_parent_bypass", "siteselect_timeout",
    "snmp_access", "snmp_incoming_address", "snmp_port", "source_ping", "ssl_proxy",
    "store_avg_object_size", "store_objects_per_bucket", "strip_query_terms", "swap_level1_dirs",
    "swap_level2_dirs", "tcp_incoming_address", "tcp_outgoing_address", "tcp_recv_bufsize",
    "test_reachability", "udp_hit_obj", "udp_hit_obj_size", "udp_incoming_address",
    "udp_outgoing_address", "unique_hostname", "unlinkd_program", "uri_whitespace", "useragent_log",
    "visible_hostname", "wais_relay", "wais_relay_host", "wais_relay_port",
};
// A hyphen or "=" ends a word for \b, so in "weight=5" the option "weight" matches and "=5" is
// left to the plain text rule. "all" stands before "allow" but fails on it, because no boundary
// follows its last "l".
constexpr std::string_view squidOptions[] = {  // 26
    "proxy-only", "weight", "ttl", "no-query", "default", "round-robin", "multicast-responder",
    "on", "off", "all", "deny", "allow", "via", "parent", "no-digest", "heap", "lru", "realm",
    "children", "q1", "q2", "credentialsttl", "none", "disable", "offline_toggle", "diskd",
};
constexpr std::string_view squidActions[] = {  // 6
    "shutdown", "info", "parameter", "server_list", "client_list", "squid.conf",
};
// Matched only behind "stats/": "stats/io" is a string, while "io" alone falls through to plain
// text.
constexpr std::string_view squidStats[] = {  // 11
    "objects", "vm_objects", "utilization", "ipcache", "fqdncache", "dns", "redirector", "io",
    "reply_headers", "filedescriptors", "netdb",
};
// These need "log/" before them and "=" after them, and the "=" is part of the match. "log/enable"
// without it is plain text, and a bare "disable" is found in squidOptions instead.
constexpr std::string_view squidLog[] = {  // 4
    "status", "enable", "disable", "clear",
};
constexpr std::string_view squidAclTypes[] = {  // 16
    "url_regex", "urlpath_regex", "referer_regex", "port", "proto", "req_mime_type",
    "rep_mime_type", "method", "browser", "user", "src", "dst", "time", "dstdomain", "ident",
    "snmp_community",
};

}  // namespace

void initSquid(internal::Registry& r) {
  Squidconf = r.Register(MustNewLexer(
      Config{.Name = "SquidConf",
             .Aliases = {"squidconf", "squid.conf", "squid"},
             .Filenames = {"squid.conf"},
             .MimeTypes = {"text/x-squidconf"},
             .CaseInsensitive = true,
             .NotMultiline = true},
      [] {
        // One part of a dotted IPv4 address: decimal up to 255, "0x" hex, or octal.
        const std::string squidOctet =
            R"([3-9]\d?|2(?:5[0-5]|[0-4]?\d)?|1\d{0,2}|0x0*[0-9a-f]{1,2}|0+[1-3]?[0-7]{0,2})";
        // The first six parts of an IPv6 address, each ended by a ":" (or
        // following "::").
        const std::string squidIPv6Head =
            R"((?:(?!:)|:(?=:))(?:[0-9a-f]{0,4}(?:(?<=::)|(?<!::):)){6})";
        // An IPv4 address, or an IPv6 address whose last part may be dotted.
        // The look-ahead for two "::" reads the rest of the line: the address's
        // head, looked for first, keeps it from doing so at every word.
        const std::string squidAddress =
            "(?:(?:" + squidOctet + R"()(?:\.(?:)" + squidOctet +
            R"()){3})|(?=)" + squidIPv6Head + R"()(?!.*::.*::))" + squidIPv6Head +
            R"((?:[0-9a-f]{0,4}(?:(?<=::)|(?<!::):)[0-9a-f]{0,4}(?:(?<=::)|(?<!:)|(?<=:)(?<!::):)|(?:25[0-4]|2[0-4]\d|1\d\d|[1-9]?\d)(?:\.(?:25[0-4]|2[0-4]\d|1\d\d|[1-9]?\d)){3}))";
        return Rules{
            {"root", {
                {R"(\s+)", TextWhitespace},
                {R"(#)", Comment, Push("comment")},
                {Words(R"(\b)", R"(\b)", squidDirectives), Keyword},
                {Words(R"(\b)", R"(\b)", squidOptions), NameConstant},
                {Words(R"(\b)", R"(\b)", squidActions), LiteralString},
                {Words("stats/", R"(\b)", squidStats), LiteralString},
                {Words("log/", "=", squidLog), LiteralString},
                {Words(R"(\b)", R"(\b)", squidAclTypes), Keyword},
                // The look-ahead is ours: right after "::" the address can match
                // the empty text, and lexing would stall there ("fe80::x").
                {R"((?=[0-9a-f:]))" "(?:" + squidAddress + R"()(?:/(?:(?:)" + squidAddress +
                     R"()|\b\d+\b))?)",
                 LiteralNumberFloat},
                {R"((?:\b\d+\b(?:-\b\d+|%)?))", LiteralNumber},
                {R"(\S+)", Text},
            }},
            {"comment", {
                {R"(\s*TAG:.*)", LiteralStringEscape, Pop(1)},
                {R"(.+)", Comment, Pop(1)},
                Default(Pop(1)),
            }},
        };
      }));
}

}  // namespace tintel::lexers::s
