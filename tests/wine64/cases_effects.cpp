// The .anm2 effects run as the host runs them (LuaJIT without os, debug and
// ffi.C, `obj` lending the object's R, G, B, A pixels and the module), their
// pixels checked against curves drawn in the window.
#include <fstream>
#include <iterator>

#include "tests/wine64/cases.h"

namespace host2 {

const wchar_t* const kEffectNames[3] = {L"トーンカーブ適用", L"トーンカーブ混合", L"トーンカーブ回転"};

std::wstring effect_path(const wchar_t* name) { return effects_folder() + L"\\" + name + L".anm2"; }

namespace {

std::string file_bytes(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// Pixel i: four different levels, so that each byte shows its own curve.
ObjectImage test_object() {
  ObjectImage img;
  img.w = 16;
  img.h = 16;
  for (int i = 0; i < 256; ++i)
    for (int v : {i, (i * 7 + 3) % 256, (i * 13 + 5) % 256, 255 - i}) img.rgba.push_back(static_cast<std::uint8_t>(v));
  return img;
}

Curve blend(const Curve& a, const Curve& b, int t) {
  Curve c;
  for (int i = 0; i < 256; ++i) c[i] = static_cast<std::uint8_t>((a[i] * (255 - t) + b[i] * t) / 255);
  return c;
}

Curve rotate(const Curve& a, int shift) {
  Curve c;
  for (int i = 0; i < 256; ++i) c[i] = a[(i + shift) % 256];
  return c;
}

void effect_files() {
  CHECK(sandbox_is_like_the_host());
  const std::vector<std::string> variables[3] = {{"red", "green", "blue", "alpha", "same", "redraw"},
                                                 {"curve_a", "curve_b", "ratio", "redraw"},
                                                 {"curve", "shift", "redraw"}};
  for (int k = 0; k < 3; ++k) {
    const std::string bytes = file_bytes(effect_path(kEffectNames[k]));
    CHECK(!bytes.empty());
    CHECK(bytes.rfind("\xEF\xBB\xBF", 0) != 0);  // no byte-order mark: the host's samples have none
    for (std::size_t i = 0; i < bytes.size(); ++i)
      if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) {
        CHECK_MSG("a line without CR at byte " + std::to_string(i));
        break;
      }
    const Effect e = read_effect(effect_path(kEffectNames[k]));
    CHECK_MSG(e.error);
    std::vector<std::string> got;
    for (const EffectItem& item : e.items) got.push_back(item.variable);
    CHECK(got == variables[k]);  // every item in the header at the top
  }
}

std::array<Curve, 4> draw_curves_one_to_three() {
  reset_curve(1);
  window().line(0, 55, 255, 55);
  reset_curve(2);
  window().line(0, 0, 255, 255);
  reset_curve(3);
  window().line(0, 55, 255, 235);
  CHECK_MSG(curve_difference(script().curve(0), identity_curve()));
  return {identity_curve(), script().curve(1), script().curve(2), script().curve(3)};
}

std::string mapping_difference(const ObjectImage& before, const ObjectImage& got, const Curve (&want)[4]) {
  if (got.rgba.size() != before.rgba.size()) return "the picture changed its size";
  std::string out;
  int wrong = 0;
  for (std::size_t i = 0; i < got.rgba.size() && wrong < 3; ++i)
    if (got.rgba[i] != want[i % 4][before.rgba[i]]) {
      ++wrong;
      out += "pixel " + std::to_string(i / 4) + " byte " + std::to_string(i % 4) + " is " + std::to_string(got.rgba[i]) +
             " not " + std::to_string(want[i % 4][before.rgba[i]]) + "; ";
    }
  return out;
}

void effects_map_through_drawn_curves() {
  const std::array<Curve, 4> c = draw_curves_one_to_three();
  using Values = std::map<std::string, double>;
  struct Case {
    int effect;
    Values values;
    Curve want[4];
  };
  const Case table[] = {
      {0, {}, {c[1], c[1], c[1], c[0]}},
      {0, {{"red", 1}, {"green", 2}, {"blue", 3}, {"alpha", 2}}, {c[1], c[2], c[3], c[2]}},
      {0, {{"red", 2}, {"green", 3}, {"blue", 1}, {"same", 1}}, {c[2], c[2], c[2], c[0]}},
      {1, {{"ratio", 0}}, {c[1], c[1], c[1], c[0]}},
      {1, {}, {blend(c[1], c[2], 128), blend(c[1], c[2], 128), blend(c[1], c[2], 128), c[0]}},
      {1, {{"curve_a", 3}, {"curve_b", 2}, {"ratio", 255}}, {c[2], c[2], c[2], c[0]}},
      {2, {{"curve", 3}}, {c[3], c[3], c[3], c[0]}},
      {2, {{"curve", 3}, {"shift", 100}}, {rotate(c[3], 100), rotate(c[3], 100), rotate(c[3], 100), c[0]}},
  };
  for (const Case& t : table) {
    const Effect e = read_effect(effect_path(kEffectNames[t.effect]));
    ObjectImage img = test_object();
    const ObjectImage before = img;
    const std::string error = run_effect(e, img, t.values, host().modules());
    CHECK_MSG(error);
    const std::string wrong = mapping_difference(before, img, t.want);
    CHECK_MSG(wrong.empty() ? wrong : "effect " + std::to_string(t.effect) + ": " + wrong);
  }
  // Without the module the effect says what is missing.
  ObjectImage img = test_object();
  const std::string error = run_effect(read_effect(effect_path(kEffectNames[0])), img, {}, ModuleRegistry{});
  CHECK(error.find("qiro_tonecurve.aux2") != std::string::npos);
  for (int n = 1; n <= 3; ++n) reset_curve(n);
}

}  // namespace host2
