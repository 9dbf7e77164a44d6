/*
 * Runs the initialisers of all catalogue units once, on first use, and serves lookups from the
 * registry they fill. Get and Analyse go through Registry(), which calls Init first, so callers
 * need no setup.
 */
#include "lexers/lexers.h"

#include <mutex>

#include "lexers/a/a.h"
#include "lexers/b/b.h"
#include "lexers/p/p.h"
#include "lexers/c/c.h"
#include "lexers/j/j.h"
#include "lexers/h/h.h"
#include "lexers/circular/circular.h"
#include "lexers/d/d.h"
#include "lexers/e/e.h"
#include "lexers/f/f.h"
#include "lexers/g/g.h"
#include "lexers/i/i.h"
#include "lexers/k/k.h"
#include "lexers/l/l.h"
#include "lexers/m/m.h"
#include "lexers/n/n.h"
#include "lexers/o/o.h"
#include "lexers/q/q.h"
#include "lexers/r/r.h"
#include "lexers/s/s.h"
#include "lexers/t/t.h"
#include "lexers/v/v.h"
#include "lexers/w/w.h"
#include "lexers/x/x.h"
#include "lexers/y/y.h"

namespace tintel::lexers {

// A unit's initialiser must work on the r it is given: calling Registry() from there would enter
// call_once again on the same flag and could deadlock. If an initialiser throws, the flag stays
// unset and the next call starts over at a.
void Init() {
  static std::once_flag once;
  std::call_once(once, [] {
    internal::Registry& r = internal::GlobalRegistry();
    // Each unit after the units whose lexers it embeds, otherwise by letter.
    a::Init(r);
    b::Init(r);
    p::Init(r);
    c::Init(r);
    j::Init(r);
    h::Init(r);
    circular::Init(r);
    d::Init(r);
    e::Init(r);
    f::Init(r);
    g::Init(r);
    i::Init(r);
    k::Init(r);
    l::Init(r);
    m::Init(r);
    n::Init(r);
    o::Init(r);
    q::Init(r);
    r::Init(r);
    s::Init(r);
    t::Init(r);
    v::Init(r);
    w::Init(r);
    x::Init(r);
    y::Init(r);
  });
}

const internal::Registry& Registry() {
  Init();
  return internal::GlobalRegistry();
}

// Does not trigger Init, as the plain-text lexer is not in the registry.
const Lexer* Fallback() { return internal::Fallback(); }

const Lexer* Get(std::string_view name) { return Registry().Get(name); }

const Lexer* Analyse(std::string_view text) { return Registry().Analyse(text); }

}  // namespace tintel::lexers
