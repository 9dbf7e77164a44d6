#pragma once
// Everything a lexer definition needs.
#include "tintel/builders.h"
#include "tintel/iterator.h"
#include "tintel/lexer.h"
#include "tintel/regexlexer.h"
#include "tintel/types.h"
#include "tintel/wrappers.h"
