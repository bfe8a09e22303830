#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/simd_level.h"

// How a run of positions n, n + 8, n + 16, ... stays bit for bit the single
// positions (the notes in fast_expm_kernels.h show that the kernels there are
// the reference expm):
//
// Position n + 8 j has at index k the head term 16^(p + 8 j) mod a, where
// p = n - k and a = 8k + m. Each position keeps its own four sums and adds its
// terms to them in the order k = 0, 1, ..., so every sum meets the same
// values in the same order and rounds exactly as on its own. Only the head
// terms t are found in a different way, and they are found exactly:
//
// The step, while a <= kLargestExactModulus. The reference result is then the
// true residue 16^p mod a (every square is exact), so position j + 1 has
// t_(j+1) = t_j * c mod a with c = 2^32 mod a, in exact integer arithmetic.
// Long runs take t_(j+r) = t_j * c^r mod a for r < 8 at once, with the powers
// c^r found by the same step. The vector forms keep every factor within
// a/2 + a/2^17 of zero, except a first t_0 in [0, a): a product x is then
// below a^2 / 2 + a^2 / 2^16 < 2^53 and exact, and x / a (like 2^32 / a for c
// itself) is below 2^32, so the quotient rounded to nearest with the
// kernels' inverse (relative error below 2^-49) is within 1/2 + 2^-17 of
// x / a. The remainder, within the same bound, is taken exactly by a fused
// multiply-add, and adding a to a negative one gives the residue in [0, a).
// The portable form takes the products in 64-bit integers.
//
// The shared prefix, for any a. The reference runs one pass per exponent bit,
// most significant first, from r = 1; the state after the bits above b is
// expm(P >> b, a), a function of P >> b alone. Exponents P = p + 8 j that agree
// above bit b therefore pass through the same state, and each pass below it
// takes that state and one bit exactly as the reference does. At bit b the
// run needs the states of the prefixes (p >> b) + i, i = 0 ... ((p mod 2^b) +
// 8 (count - 1)) >> b, at most ((2^b - 1 + 8 (count - 1)) >> b) + 1 of them.
// State i comes from state (β + i) >> 1 of bit b + 1 (β = bit b of p) with the
// bit (β + i) & 1: an even i from i / 2 with the bit β, an odd i from
// (i - 1) / 2 or (i + 1) / 2 with the bit 1 - β. Above the first bit B at which
// 2^B >= 8 (count - 1) there are at most two states, expm(p >> B) and
// expm((p >> B) + 1), taken from the single-position kernels. From bit 3 down
// the positions part: 8 j leaves the three low bits of p + 8 j those of p, and
// state i at bit 3 is position i's. Each pass is the kernels' pass with
// remainders in [0, a), so exact and rounded squares alike come out as the
// reference's.

namespace quorvane::run_kernels {

// The head terms of one sum over a block of indices k, for every position of
// a run: the first `terms` of them are the block's, and the lanes up to count
// (a multiple of kRunLanes) repeat the last. The exponents p[i] (of the run's
// first position) are at least 1.
struct RunTerms {
  const int32_t* p = nullptr;
  const double* a = nullptr;
  size_t count = 0;
  size_t terms = 0;
  int32_t positions = 0;
};

// Lanes of the widest instruction set: blocks are padded to a multiple, and
// so are the rows of positions.
inline constexpr size_t kRunLanes = 8;

inline size_t paddedPositions(int32_t positions) {
  return (static_cast<size_t>(positions) + kRunLanes - 1) / kRunLanes * kRunLanes;
}

// Smallest bit B >= 3 with 2^B >= 8 (positions - 1): above it at most two
// states are shared.
int sharedTopBit(int32_t positions);

// Working memory for blocks of up to `block` terms.
struct RunScratch {
  RunScratch(int32_t positions, size_t block);
  std::vector<double> t;
  std::vector<double> u;
  std::vector<double> top0;
  std::vector<double> top1;
  std::vector<int32_t> pTop0;
  std::vector<int32_t> pTop1;
  std::vector<double> tree;
  // Position j's quotient of term i at j * block + i.
  std::vector<double> quotients;
  size_t block;
};

// Adds the quotients of the block's terms, in term order, to every position's
// sum (sums[j] for j < paddedPositions(positions), each in [0, 1) and kept
// there as fraction_pair.h does), by the exact step: from 48 positions on
// with the positions in the lanes, below that with the terms in the lanes.
// Every a[i] is at most kLargestExactModulus. The level must be supported
// here.
// Any thread.
void stepSums(SimdLevel level, const RunTerms& terms, RunScratch& scratch, double* sums);

// The same by the shared prefix states, for any moduli.
// Any thread.
void treeSums(SimdLevel level, const RunTerms& terms, RunScratch& scratch, double* sums);

// Adds u[j * uStride + i] for i < terms, in that order, to sums[j] for
// j < rows, a multiple of kRunLanes (or 1 for the portable form).
// Any thread.
void addQuotients(SimdLevel level, const double* u, size_t uStride, size_t terms, int32_t rows,
                  double* sums);

// The kernels of each instruction set. t0[i] is position 0's head term
// 16^p[i] mod a[i]; top0[i] = expm(p[i] >> B) and top1[i] = expm((p[i] >> B) +
// 1) with B = sharedTopBit(positions); scratch holds 2 * positions *
// kRunLanes * kTreeGroup doubles; u gets the quotients of the tree or the
// short runs' step, position j's at j * uStride.
// Any thread.
inline constexpr size_t kTreeGroup = 4;
void stepQuotientsPortable(const RunTerms& terms, const double* t0, double* u, size_t uStride);
void stepQuotientsAvx2(const RunTerms& terms, const double* t0, double* u, size_t uStride);
void stepQuotientsAvx512(const RunTerms& terms, const double* t0, double* u, size_t uStride);
void stepSumsPortable(const RunTerms& terms, const double* t0, double* sums);
void stepSumsAvx2(const RunTerms& terms, const double* t0, double* sums);
void stepSumsAvx512(const RunTerms& terms, const double* t0, double* sums);
void treeTermsPortable(const RunTerms& terms, const double* top0, const double* top1,
                       double* scratch, double* u, size_t uStride);
void treeTermsAvx2(const RunTerms& terms, const double* top0, const double* top1, double* scratch,
                   double* u, size_t uStride);
void treeTermsAvx512(const RunTerms& terms, const double* top0, const double* top1, double* scratch,
                     double* u, size_t uStride);
void addQuotientsPortable(const double* u, size_t uStride, size_t terms, int32_t rows,
                          double* sums);
void addQuotientsAvx2(const double* u, size_t uStride, size_t terms, int32_t rows, double* sums);
void addQuotientsAvx512(const double* u, size_t uStride, size_t terms, int32_t rows, double* sums);

}  // namespace quorvane::run_kernels
