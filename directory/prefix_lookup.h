// The local-call check for one accepted entry: findCity walks the prefix
// lists of the DirectoryStream, checkLocalArea walks on to the home area's
// local-area list, showNotLocal writes the not-local line. One forward pass
// over the stream; the caller must have rewound it (askPrefix does).
//
// The walk itself is kept apart from where its items come from, so the
// command line's answers (lookUpPrefix) run the very same steps over a plain
// reader of the stream that the screens run through the console.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "program/session_state.h"

namespace zonedial {

// The items of the DirectoryStream, one at a time from the read position.
class DirectoryItems {
 public:
  virtual ~DirectoryItems() = default;
  virtual float number() = 0;
  virtual std::string text() = 0;
  // Reads numbers (texts) up to and including the first that is `wanted` or
  // `orElse`; true when it is `wanted`, which is looked for first. A reader
  // that can find it without reading every item in between does so.
  virtual bool numbersUntil(float wanted, float orElse);
  virtual bool textsUntil(std::string_view wanted, std::string_view orElse);
};

// findCity's walk: reads each list's numbers until `prefix` or the list's
// terminator (-1 to -26), and sets cityName to the city of the list it
// stops in (the last one when the prefix is in none). True when found; the
// position is then just behind the prefix.
bool walkPrefixLists(DirectoryItems& items, float prefix, std::string& cityName);

// checkLocalArea's walk from where walkPrefixLists stopped: passes over the
// lists of the home codes tested before homeCode and scans homeCode's list
// (the last one for a code that is none of the thirteen) for cityName.
bool walkLocalAreas(DirectoryItems& items, std::string_view homeCode, std::string_view cityName);

// The fourteen home codes of kHomeAreas (directory/home_areas.h), in its order.
std::span<const std::string_view> homeCodes();

struct PrefixAnswer {
  bool found = false;  // in a prefix list
  std::string city;    // its city when found
  bool local = false;
};

// Both walks over the DirectoryStream from its first item, as one entry at
// the prompt gets them.
PrefixAnswer lookUpPrefix(float prefix, std::string_view homeCode);

struct CityPrefixes {
  std::string city;
  std::vector<int> prefixes;  // in stream order
};

// Every city of the prefix lists, in stream order, with those of its
// prefixes (100 to 999) that lookUpPrefix calls local from homeCode; cities
// without one are left out.
std::vector<CityPrefixes> localPrefixes(std::string_view homeCode);

// walkPrefixLists through the console, for session.prefix and into
// session.cityName. Gives checkLocalArea or showNotLocal.
Step findCity(SessionState& session);

// Reads texts from just behind the matched prefix, passing over the lists of
// the home codes before HomeCode, and scans HomeCode's list for cityName.
// Gives showLocal or showNotLocal.
Step checkLocalArea(SessionState& session);

// The prefix and "is not in your calling district!", held by a pause. Gives askPrefix.
Step showNotLocal(SessionState& session);

}  // namespace zonedial
