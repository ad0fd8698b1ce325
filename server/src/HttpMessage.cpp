// HttpMessage: case-free headers, the query split out of a target, and route matching.
#include "HttpMessage.h"

#include <algorithm>
#include <cctype>

namespace rw {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// tolower is undefined for negative values other than EOF, so each char passes through unsigned
// char first; bytes above 127 would otherwise be negative where char is signed.
bool CaseFreeLess::operator()(std::string_view a, std::string_view b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

// A broken escape such as "%zz", or a "%" too near the end, is kept as it stands. Decoded bytes
// are pushed directly and not looked at again, so in a query "a%2Bb+c" becomes "a+b c".
std::string DecodeUrl(std::string_view text, bool isQuery) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '%' && i + 2 < text.size()) {
      const int high = HexValue(text[i + 1]);
      const int low = HexValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
        continue;
      }
    }
    out.push_back(isQuery && c == '+' ? ' ' : c);
  }
  return out;
}

std::string HttpRequest::Header(std::string_view name) const {
  const auto found = headers.find(name);
  return found == headers.end() ? std::string() : found->second;
}

std::string HttpRequest::Param(const std::string& name) const {
  const auto found = params.find(name);
  return found == params.end() ? std::string() : found->second;
}

// The text is split at "?", "&" and "=" before anything is decoded, so an encoded "%26" inside a
// value cannot end it. "/a?x=1&y" gives the path "/a" and the params x="1" and y=""; a repeated
// name keeps all its values.
void HttpRequest::SetTarget(std::string rawTarget) {
  target = std::move(rawTarget);
  const size_t question = target.find('?');
  path = DecodeUrl(std::string_view(target).substr(0, question), false);
  params.clear();
  if (question == std::string::npos) return;
  std::string_view query = std::string_view(target).substr(question + 1);
  while (!query.empty()) {
    const size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    if (!pair.empty()) {
      const size_t equals = pair.find('=');
      params.emplace(DecodeUrl(pair.substr(0, equals), true),
                     equals == std::string_view::npos ? std::string() : DecodeUrl(pair.substr(equals + 1), true));
    }
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
}

// The headers are a multimap, so emplace alone would add a second line; erase first drops every
// entry of that name in whatever case.
void HttpResponse::SetHeader(const std::string& name, const std::string& value) {
  headers.erase(name);
  headers.emplace(name, value);
}

// A response has one body: this drops any source, and SetSource clears the text, so BodyLength
// cannot report the wrong one.
void HttpResponse::SetContent(std::string content, const std::string& contentType) {
  body = std::move(content);
  source = nullptr;
  SetHeader("Content-Type", contentType);
}

void HttpResponse::SetSource(std::uint64_t length, const std::string& contentType, BodySource read) {
  body.clear();
  source = std::move(read);
  sourceLength = length;
  SetHeader("Content-Type", contentType);
}

// The pattern is compiled once here, and a malformed one throws std::regex_error at registration
// instead of during a request.
void HttpRouter::Add(std::string method, const std::string& pattern, HttpHandler handler) {
  _routes.push_back({std::move(method), std::regex(pattern), std::move(handler)});
}

// HEAD takes the GET route, but request.method still says HEAD. The groups are copied into
// request.matches because `match` lives only for this turn of the loop.
bool HttpRouter::Dispatch(HttpRequest& request, HttpResponse& response) const {
  const std::string_view method = request.method == "HEAD" ? std::string_view("GET") : request.method;
  for (const Route& route : _routes) {
    std::smatch match;
    if (route.method != method || !std::regex_match(request.path, match, route.pattern)) continue;
    request.matches.assign(match.begin(), match.end());
    route.handler(request, response);
    return true;
  }
  return false;
}

}  // namespace rw
