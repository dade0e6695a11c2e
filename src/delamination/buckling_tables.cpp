/*
 * Holds the constant Ritz tables as sparse upper-triangle entry lists and expands one on request
 * into a full symmetric 6 by 6 matrix. Each public routine passes three things to lookup: its type
 * code, the code list of its family and its term array. lookup zeroes the output, maps the code to
 * a term index with term_index, and lets fill write each entry, scaled by the term's factor, into
 * both triangles. Geometric families hold three terms and stiffness families five.
 */
#include "delamination/buckling_tables.hpp"

#include <algorithm>
#include <span>
#include <string_view>

#include "core/array_view.hpp"
#include "core/error_record.hpp"

namespace qw {

namespace {

// One non-zero entry (i <= j) of a symmetric 6 x 6 table.
struct Entry {
  // These are the 1-based row and column of the mat view; in every table i never exceeds j.
  int i, j;
  // The value is unscaled; fill multiplies it by the owning Term's factor.
  Real value;
};

// Represents one 6 by 6 matrix of a family: its non-zero entries and a common scale.
struct Term {
  std::span<const Entry> entries;
  Real factor;  // every stored entry is multiplied by it
};

// This text is appended to the routine's message when a code is unknown.
constexpr std::string_view kAdvice = ". Please check your input parameters.";

// Index (0-based) of a term code among its pairs (1|11, 2|22, ...), -1 when unknown.
int term_index(Int code, std::span<const Int> long_codes) {
  // The short code k + 1 is accepted beside long_codes[k], so kKGCodes accepts 1, 2, 3, 11, 22 and
  // 33. For example, 2 and 22 both give index 1.
  for (std::size_t k = 0; k < long_codes.size(); ++k)
    if (code == static_cast<Int>(k + 1) || code == long_codes[k]) return static_cast<int>(k);
  // This is also reached for codes 4 or 16 in a geometric family, whose code list stops at three.
  return -1;
}

// Writes only the listed entries, into both (i, j) and (j, i); diagonal entries are written twice
// with the same value. Unlisted entries keep whatever m held, so m must be cleared first.
void fill(Real* m, const Term& term) {
  auto M = mat(m, 6, 6);
  for (const Entry& e : term.entries) {
    const Real v = e.value * term.factor;
    M(e.i, e.j) = v;
    M(e.j, e.i) = v;
  }
}

// Shared body of the six public routines. routine is the whole error message, and m must hold 36
// Reals.
void lookup(Real* m, Int code, std::span<const Int> long_codes, std::span<const Term> terms,
            std::string_view routine) {
  // Clearing comes before the code check, so an unknown code leaves a zero matrix rather than
  // stale data.
  std::fill_n(m, 36, 0.0);
  const int k = term_index(code, long_codes);
  if (k < 0) {
    record_error(kError, routine, kAdvice);
    return;
  }
  // k is always below terms.size(), because each family passes as many terms as codes.
  fill(m, terms[static_cast<std::size_t>(k)]);
}

constexpr Int kKGCodes[] = {11, 22, 33};
// Position k must match term k of each kKK family: D11, D22, D12 + 2 D66, D16, D26.
constexpr Int kKKCodes[] = {11, 22, 33, 16, 26};
// Written as a ratio so the entry is the correctly rounded double of 5/3.
constexpr Real kFiveThirds = 5.0 / 3.0;

// Geometric matrices.
constexpr Entry kKGEllipseXX[] = {{1, 1, 1.0 / 3.0},  {1, 6, 1.0 / 30.0}, {2, 2, 1.0 / 10.0},  {3, 3, 1.0 / 30.0},
                                  {4, 4, 1.0 / 120.0}, {5, 5, 1.0 / 40.0}, {6, 6, 1.0 / 120.0}};
constexpr Entry kKGEllipseYY[] = {{1, 1, 1.0 / 3.0},  {1, 5, 1.0 / 30.0},  {2, 2, 1.0 / 30.0}, {3, 3, 1.0 / 10.0},
                                  {4, 4, 1.0 / 120.0}, {5, 5, 1.0 / 120.0}, {6, 6, 1.0 / 40.0}};
constexpr Entry kKGEllipseXY[] = {{1, 4, -1.0 / 30.0}, {2, 3, 1.0 / 15.0}, {4, 5, 1.0 / 120.0}, {4, 6, 1.0 / 120.0}};

// Rectangle entries are stored as integers and brought to scale by kKGRectangleNormal or
// kKGRectangleShear in kKGRectangle.
constexpr Entry kKGRectangleXX[] = {{1, 1, 429}, {1, 6, 39}, {2, 2, 143}, {3, 3, 39}, {4, 4, 13}, {5, 5, 39}, {6, 6, 9}};
constexpr Entry kKGRectangleYY[] = {{1, 1, 429}, {1, 5, 39}, {2, 2, 39}, {3, 3, 143}, {4, 4, 13}, {5, 5, 9}, {6, 6, 39}};
constexpr Entry kKGRectangleXY[] = {{1, 4, -11}, {2, 3, 11}, {4, 5, 1}, {4, 6, 1}};

// kFiveThirds is the only non-integer entry of the tangential geometric tables.
constexpr Entry kKGRectTangXX[] = {{1, 1, 35}, {1, 5, 7}, {1, 6, 5}, {2, 2, 21}, {3, 3, 5},
                                   {4, 4, 3},  {5, 5, 11}, {5, 6, 1}, {6, 6, kFiveThirds}};
constexpr Entry kKGRectTangYY[] = {{1, 1, 35}, {1, 5, 5}, {1, 6, 7}, {2, 2, 5}, {3, 3, 21},
                                   {4, 4, 3},  {5, 5, kFiveThirds}, {5, 6, 1}, {6, 6, 11}};
constexpr Entry kKGRectTangXY[] = {{1, 4, -7}, {2, 3, 7}, {4, 5, 1}, {4, 6, 1}};

// Stiffness matrices.
constexpr Entry kKKEllipse11[] = {{1, 1, 4.0},       {1, 5, 0.5},         {1, 6, 0.5},
                                  {2, 2, 2.5},       {3, 3, 0.5},         {4, 4, 0.25},
                                  {5, 5, 27.0 / 20}, {5, 6, 1.0 / 20.0},  {6, 6, 3.0 / 20.0}};
constexpr Entry kKKEllipse22[] = {{1, 1, 4.0},        {1, 5, 0.5},        {1, 6, 0.5},
                                  {2, 2, 0.5},        {3, 3, 2.5},        {4, 4, 0.25},
                                  {5, 5, 3.0 / 20.0}, {5, 6, 1.0 / 20.0}, {6, 6, 27.0 / 20}};
constexpr Entry kKKEllipse3[] = {{1, 1, 8.0 / 3.0},   {1, 5, 1.0 / 3.0}, {1, 6, 1.0 / 3.0},
                                 {2, 2, 1.0},         {3, 3, 1.0},       {4, 4, 3.0 / 10.0},
                                 {5, 5, 11.0 / 30.0}, {5, 6, 1.0 / 6.0}, {6, 6, 11.0 / 30.0}};
constexpr Entry kKKEllipse16[] = {{2, 3, 2.0}, {4, 5, 4.0 / 5.0}, {4, 6, 2.0 / 5.0}};
constexpr Entry kKKEllipse26[] = {{2, 3, 2.0}, {4, 5, 2.0 / 5.0}, {4, 6, 4.0 / 5.0}};

constexpr Entry kKKRectangle11[] = {{1, 1, 1001}, {1, 5, 143}, {1, 6, 91}, {2, 2, 715}, {3, 3, 91},
                                    {4, 4, 65},   {5, 5, 429}, {5, 6, 13}, {6, 6, 21}};
constexpr Entry kKKRectangle22[] = {{1, 1, 1001}, {1, 5, 91}, {1, 6, 143}, {2, 2, 91}, {3, 3, 715},
                                    {4, 4, 65},   {5, 5, 21}, {5, 6, 13},  {6, 6, 429}};
// This is the only table without off-diagonal entries, so its matrix is diagonal.
constexpr Entry kKKRectangle3[] = {{1, 1, 99}, {2, 2, 33}, {3, 3, 33}, {4, 4, 11}, {5, 5, 9}, {6, 6, 9}};
constexpr Entry kKKRectangle16[] = {{1, 4, -33}, {2, 3, 33}, {4, 5, 11}, {4, 6, 3}};
constexpr Entry kKKRectangle26[] = {{1, 4, -33}, {2, 3, 33}, {4, 5, 3}, {4, 6, 11}};

// As for every other shape, the yy term is the xx term with the indices 2, 3
// and 5, 6 exchanged, so that a load along y buckles the plate as the same
// load along x buckles the plate turned by a quarter.
constexpr Entry kKKRectTang11[] = {{1, 1, 21}, {1, 5, 21},   {1, 6, 3}, {2, 2, 63}, {3, 3, 3},
                                   {4, 4, 9},  {5, 5, 88.2}, {5, 6, 3}, {6, 6, 1}};
constexpr Entry kKKRectTang22[] = {{1, 1, 21}, {1, 5, 3}, {1, 6, 21}, {2, 2, 3}, {3, 3, 63},
                                   {4, 4, 9},  {5, 5, 1}, {5, 6, 3}, {6, 6, 88.2}};
constexpr Entry kKKRectTang3[] = {{1, 1, 35}, {1, 5, 7},  {1, 6, 7},   {2, 2, 21}, {3, 3, 21},
                                  {4, 4, 12.6}, {5, 5, 11}, {5, 6, 1.4}, {6, 6, 11}};
constexpr Entry kKKRectTang16[] = {{1, 4, -7}, {2, 3, 7}, {4, 5, 4.2}, {4, 6, 1}};
constexpr Entry kKKRectTang26[] = {{1, 4, -7}, {2, 3, 7}, {4, 5, 1}, {4, 6, 4.2}};

// These are the scales of the integer tables, applied by fill. For example, entry (4, 4) of
// kKKRectTang3 is 12.6, and times kKKRectTangBending (64/315) it gives 2.56.
constexpr Real kKGRectangleNormal = 32768.0 / 14189175.0;
constexpr Real kKGRectangleShear = 16384.0 / 1091475.0;
constexpr Real kKGRectTangFactor = 64.0 / 1575.0;
constexpr Real kKKRectangleBending = 16384.0 / 1576575.0;
constexpr Real kKKRectangleTwist = 65536.0 / 1091475.0;
constexpr Real kKKRectangleCoupling = 32768.0 / 363825.0;
constexpr Real kKKRectTangBending = 64.0 / 315.0;
constexpr Real kKKRectTangCoupling = 64.0 / 105.0;

// Ellipse entries are stored at their final values, hence factor 1.
const Term kKGEllipse[] = {{kKGEllipseXX, 1.0}, {kKGEllipseYY, 1.0}, {kKGEllipseXY, 1.0}};
// The xy term has its own factor while xx and yy share one; in kKGRectTang all three share a
// single factor.
const Term kKGRectangle[] = {{kKGRectangleXX, kKGRectangleNormal},
                             {kKGRectangleYY, kKGRectangleNormal},
                             {kKGRectangleXY, kKGRectangleShear}};
const Term kKGRectTang[] = {{kKGRectTangXX, kKGRectTangFactor},
                            {kKGRectTangYY, kKGRectTangFactor},
                            {kKGRectTangXY, kKGRectTangFactor}};

const Term kKKEllipse[] = {{kKKEllipse11, 1.0}, {kKKEllipse22, 1.0}, {kKKEllipse3, 1.0},
                           {kKKEllipse16, 1.0}, {kKKEllipse26, 1.0}};
// D11 and D22 share the bending factor, the third term has its own, and D16 and D26 share the
// coupling factor.
const Term kKKRectangle[] = {{kKKRectangle11, kKKRectangleBending},
                             {kKKRectangle22, kKKRectangleBending},
                             {kKKRectangle3, kKKRectangleTwist},
                             {kKKRectangle16, kKKRectangleCoupling},
                             {kKKRectangle26, kKKRectangleCoupling}};
// Unlike kKKRectangle, the third term here uses the bending factor as well.
const Term kKKRectTang[] = {{kKKRectTang11, kKKRectTangBending},
                            {kKKRectTang22, kKKRectTangBending},
                            {kKKRectTang3, kKKRectTangBending},
                            {kKKRectTang16, kKKRectTangCoupling},
                            {kKKRectTang26, kKKRectTangCoupling}};

}  // namespace

// kgtype must point to a code. The layout of kg does not matter to callers, because each result is
// symmetric.
void GetKGEllipse(Real* kg, const Int* kgtype) {
  lookup(kg, *kgtype, kKGCodes, kKGEllipse, "Error: Default case in subroutine GetKGEllipse");
}

void GetKGRectangle(Real* kg, const Int* kgtype) {
  lookup(kg, *kgtype, kKGCodes, kKGRectangle, "Error: Default case in subroutine GetKGRectangle");
}

void GetKGRectTang(Real* kg, const Int* kgtype) {
  lookup(kg, *kgtype, kKGCodes, kKGRectTang, "Error: Default case in subroutine GetKGRectTang");
}

// The stiffness families also accept codes 4, 5, 16 and 26.
void GetKKEllipse(Real* kk, const Int* kktype) {
  lookup(kk, *kktype, kKKCodes, kKKEllipse, "Error: Default case in subroutine GetKKEllipse");
}

void GetKKRectangle(Real* kk, const Int* kktype) {
  lookup(kk, *kktype, kKKCodes, kKKRectangle, "Error: Default case in subroutine GetKKRectangle");
}

void GetKKRectTang(Real* kk, const Int* kktype) {
  lookup(kk, *kktype, kKKCodes, kKKRectTang, "Error: Default case in subroutine GetKKRectTang");
}

}  // namespace qw
