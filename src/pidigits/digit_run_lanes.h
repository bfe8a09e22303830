#pragma once
// The run kernels, written once over the lanes L of an instruction set. Each
// instruction set's file defines its L and includes this inside its target
// region, so that the code is compiled for that set.
//
// L provides: kWidth lanes and kStepGroup vectors in flight for the step
// into quotients; Real, Mask and Exponent; load, broadcast, store,
// div, inverse, loadExponents, bitOf,
// invert, select; pass (one exponentiation pass with remainders in [0, a)),
// stepFactor, step and canonical (the exact step, see digit_run_kernels.h);
// addFractions (as in fraction_pair.h, lane by lane) and transpose (a square
// of kWidth rows of kWidth lanes into its columns, in place).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "pidigits/digit_run_kernels.h"

namespace quorvane::run_kernels {

// G vectors of terms through every position by the exact step, their
// quotients stored with the terms in the lanes (for short runs, where turning
// the powers of the step factor would cost more than it saves).
template <class L, size_t G>
inline void stepGroup(const RunTerms& terms, const double* t0, double* quotients, size_t uStride,
                      size_t first) {
  using Real = typename L::Real;
  constexpr size_t W = L::kWidth;
  Real a[G];
  Real inverse[G];
  Real factor[G];
  Real t[G];
  for (size_t g = 0; g < G; ++g) {
    a[g] = L::load(terms.a + first + g * W);
    inverse[g] = L::inverse(a[g]);
    factor[g] = L::stepFactor(a[g], inverse[g]);
    t[g] = L::load(t0 + first + g * W);
    L::store(quotients + first + g * W, L::div(t[g], a[g]));
  }
  for (int32_t j = 1; j < terms.positions; ++j) {
    double* u = quotients + static_cast<size_t>(j) * uStride + first;
    for (size_t g = 0; g < G; ++g) {
      t[g] = L::step(t[g], factor[g], a[g], inverse[g]);
      L::store(u + g * W, L::div(L::canonical(t[g], a[g]), a[g]));
    }
  }
}

template <class L>
void stepQuotients(const RunTerms& terms, const double* t0, double* quotients, size_t uStride) {
  constexpr size_t W = L::kWidth;
  constexpr size_t G = L::kStepGroup;
  size_t first = 0;
  for (; first + G * W <= terms.count; first += G * W) {
    stepGroup<L, G>(terms, t0, quotients, uStride, first);
  }
  for (; first < terms.count; first += W) {
    stepGroup<L, 1>(terms, t0, quotients, uStride, first);
  }
}

// Q vectors of positions (from row j on) through the live terms of one
// vector of terms, the head terms moved on by stride for each vector of
// positions. Q independent sums keep the additions from waiting on each other.
template <class L, size_t Q>
inline void stepRows(size_t j, size_t live, const typename L::Real* powers,
                     const double* modulusLanes, const double* inverseLanes, typename L::Real& head,
                     typename L::Real stride, typename L::Real a, typename L::Real inverse,
                     double* sums) {
  using Real = typename L::Real;
  constexpr size_t W = L::kWidth;
  double headLanes[Q][W];
  Real sum[Q];
  for (size_t q = 0; q < Q; ++q) {
    L::store(headLanes[q], head);
    head = L::step(head, stride, a, inverse);
    sum[q] = L::load(sums + j + q * W);
  }
  for (size_t i = 0; i < live; ++i) {
    const Real termModulus = L::broadcast(modulusLanes[i]);
    const Real termInverse = L::broadcast(inverseLanes[i]);
    for (size_t q = 0; q < Q; ++q) {
      const Real t = L::step(L::broadcast(headLanes[q][i]), powers[i], termModulus, termInverse);
      sum[q] = L::addFractions(sum[q], L::div(L::canonical(t, termModulus), termModulus));
    }
  }
  for (size_t q = 0; q < Q; ++q) {
    L::store(sums + j + q * W, sum[q]);
  }
}

// The exact step over the terms of a block, a vector of terms at a time. The
// powers c^r of the step factor (r < kWidth) are turned so that each term's
// fill a vector: one step from position j's head term then gives positions j
// to j + kWidth - 1 in the lanes, whose quotients go straight into the sums.
// The head terms move on by c^kWidth.
template <class L>
void stepSums(const RunTerms& terms, const double* t0, double* sums) {
  using Real = typename L::Real;
  constexpr size_t W = L::kWidth;
  constexpr size_t Q = 4;
  const size_t rows = (static_cast<size_t>(terms.positions) + W - 1) / W * W;
  double modulusLanes[W];
  double inverseLanes[W];
  for (size_t first = 0; first < terms.terms; first += W) {
    const Real a = L::load(terms.a + first);
    const Real inverse = L::inverse(a);
    const Real factor = L::stepFactor(a, inverse);
    Real powers[W];
    powers[0] = L::broadcast(1.0);
    for (size_t r = 1; r < W; ++r) {
      powers[r] = L::step(powers[r - 1], factor, a, inverse);
    }
    const Real stride = L::step(powers[W - 1], factor, a, inverse);
    L::transpose(powers);
    L::store(modulusLanes, a);
    L::store(inverseLanes, inverse);
    const size_t live = std::min(W, terms.terms - first);
    Real head = L::load(t0 + first);
    size_t j = 0;
    for (; j + Q * W <= rows; j += Q * W) {
      stepRows<L, Q>(j, live, powers, modulusLanes, inverseLanes, head, stride, a, inverse, sums);
    }
    for (; j < rows; j += W) {
      stepRows<L, 1>(j, live, powers, modulusLanes, inverseLanes, head, stride, a, inverse, sums);
    }
  }
}

// G vectors of terms through the shared prefix states, bit by bit below the
// shared top bit. State i of vector g lives at (i * G + g) * W in a buffer.
template <class L, size_t G>
inline void treeGroup(const RunTerms& terms, const double* top0, const double* top1,
                      double* scratch, double* quotients, size_t uStride, size_t first) {
  using Real = typename L::Real;
  using Mask = typename L::Mask;
  constexpr size_t W = L::kWidth;
  const int32_t positions = terms.positions;
  const int32_t spread = 8 * (positions - 1);
  const int topBit = sharedTopBit(positions);
  typename L::Exponent exponent[G];
  Real a[G];
  Real inverse[G];
  for (size_t g = 0; g < G; ++g) {
    exponent[g] = L::loadExponents(terms.p + first + g * W);
    a[g] = L::load(terms.a + first + g * W);
    inverse[g] = L::inverse(a[g]);
  }
  double* current = scratch;
  double* next = scratch + static_cast<size_t>(positions) * G * W;
  const auto at = [](double* states, int32_t i, size_t g) {
    return states + (static_cast<size_t>(i) * G + g) * W;
  };
  // Prefixes at a bit: ((2^bit - 1 + spread) >> bit) + 1 at most.
  const auto statesAt = [spread](int bit) {
    return static_cast<int32_t>(((int64_t{1} << bit) - 1 + spread) >> bit) + 1;
  };
  for (size_t g = 0; g < G; ++g) {
    L::store(at(current, 0, g), L::load(top0 + first + g * W));
    if (statesAt(topBit) > 1) {
      L::store(at(current, 1, g), L::load(top1 + first + g * W));
    }
  }
  for (int bit = topBit - 1; bit >= 3; --bit) {
    Mask set[G];
    Mask clear[G];
    for (size_t g = 0; g < G; ++g) {
      set[g] = L::bitOf(exponent[g], bit);
      clear[g] = L::invert(set[g]);
    }
    const int32_t states = statesAt(bit);
    for (int32_t i = 0; i < states; ++i) {
      for (size_t g = 0; g < G; ++g) {
        if (i % 2 == 0) {
          L::store(at(next, i, g),
                   L::pass(L::load(at(current, i / 2, g)), set[g], a[g], inverse[g]));
        } else {
          const Real parent = L::select(set[g], L::load(at(current, (i + 1) / 2, g)),
                                        L::load(at(current, (i - 1) / 2, g)));
          L::store(at(next, i, g), L::pass(parent, clear[g], a[g], inverse[g]));
        }
      }
    }
    std::swap(current, next);
  }
  // From bit 3 on, state j is position j's, and the low bits are p's.
  for (int bit = 2; bit >= 0; --bit) {
    Mask set[G];
    for (size_t g = 0; g < G; ++g) {
      set[g] = L::bitOf(exponent[g], bit);
    }
    for (int32_t j = 0; j < positions; ++j) {
      for (size_t g = 0; g < G; ++g) {
        L::store(at(current, j, g), L::pass(L::load(at(current, j, g)), set[g], a[g], inverse[g]));
      }
    }
  }
  for (int32_t j = 0; j < positions; ++j) {
    double* u = quotients + static_cast<size_t>(j) * uStride + first;
    for (size_t g = 0; g < G; ++g) {
      L::store(u + g * W, L::div(L::load(at(current, j, g)), a[g]));
    }
  }
}

template <class L>
void treeTerms(const RunTerms& terms, const double* top0, const double* top1, double* scratch,
               double* quotients, size_t uStride) {
  constexpr size_t W = L::kWidth;
  size_t first = 0;
  for (; first + kTreeGroup * W <= terms.count; first += kTreeGroup * W) {
    treeGroup<L, kTreeGroup>(terms, top0, top1, scratch, quotients, uStride, first);
  }
  for (; first < terms.count; first += W) {
    treeGroup<L, 1>(terms, top0, top1, scratch, quotients, uStride, first);
  }
}

// Adds the quotients of terms [0, terms) to the sums of every position, term
// by term in order; lanes are positions. positions is a multiple of kWidth.
template <class L>
void addQuotients(const double* u, size_t uStride, size_t terms, int32_t positions, double* sums) {
  using Real = typename L::Real;
  constexpr size_t W = L::kWidth;
  const auto rows = static_cast<size_t>(positions);
  size_t i = 0;
  for (; i + W <= terms; i += W) {
    for (size_t j = 0; j < rows; j += W) {
      Real column[W];
      for (size_t r = 0; r < W; ++r) {
        column[r] = L::load(u + (j + r) * uStride + i);
      }
      L::transpose(column);
      Real sum = L::load(sums + j);
      for (size_t c = 0; c < W; ++c) {
        sum = L::addFractions(sum, column[c]);
      }
      L::store(sums + j, sum);
    }
  }
  for (; i < terms; ++i) {
    for (size_t j = 0; j < rows; ++j) {
      const double sum = sums[j] + u[j * uStride + i];
      sums[j] = sum >= 1.0 ? sum - 1.0 : sum;
    }
  }
}

}  // namespace quorvane::run_kernels
