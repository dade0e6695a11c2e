// The double-precision LAPACK and BLAS routines the library calls, with the
// reference Fortran interface: every argument by reference, character
// arguments followed by their hidden lengths (by value, after all other
// arguments). INTEGER is 32 bits.
//
// The front-ends never pass an illegal argument (extents are checked before
// the call); should one slip through, the library's own `xerbla_` records the
// error instead of ending the process (see lapack.cpp).
#pragma once

#include <cstddef>

#include "core/native.hpp"

extern "C" {

using qw_flen = std::size_t;  // hidden Fortran character length

void dgetrf_(const qw::Int* m, const qw::Int* n, double* a, const qw::Int* lda, qw::Int* ipiv,
             qw::Int* info) noexcept;
void dgetri_(const qw::Int* n, double* a, const qw::Int* lda, const qw::Int* ipiv, double* work,
             const qw::Int* lwork, qw::Int* info) noexcept;
void dsyev_(const char* jobz, const char* uplo, const qw::Int* n, double* a, const qw::Int* lda,
            double* w, double* work, const qw::Int* lwork, qw::Int* info, qw_flen jobz_len,
            qw_flen uplo_len) noexcept;
void dsytrd_(const char* uplo, const qw::Int* n, double* a, const qw::Int* lda, double* d, double* e,
             double* tau, double* work, const qw::Int* lwork, qw::Int* info, qw_flen uplo_len) noexcept;
void dsterf_(const qw::Int* n, double* d, double* e, qw::Int* info) noexcept;
void dgesvd_(const char* jobu, const char* jobvt, const qw::Int* m, const qw::Int* n, double* a,
             const qw::Int* lda, double* s, double* u, const qw::Int* ldu, double* vt,
             const qw::Int* ldvt, double* work, const qw::Int* lwork, qw::Int* info,
             qw_flen jobu_len, qw_flen jobvt_len) noexcept;
void dgelss_(const qw::Int* m, const qw::Int* n, const qw::Int* nrhs, double* a, const qw::Int* lda,
             double* b, const qw::Int* ldb, double* s, const double* rcond, qw::Int* rank, double* work,
             const qw::Int* lwork, qw::Int* info) noexcept;
void dpotrf_(const char* uplo, const qw::Int* n, double* a, const qw::Int* lda, qw::Int* info,
             qw_flen uplo_len) noexcept;
void dgemm_(const char* transa, const char* transb, const qw::Int* m, const qw::Int* n,
            const qw::Int* k, const double* alpha, const double* a, const qw::Int* lda,
            const double* b, const qw::Int* ldb, const double* beta, double* c, const qw::Int* ldc,
            qw_flen transa_len, qw_flen transb_len) noexcept;

// LAPACK's error handler, replaced by the library (lapack.cpp).
void xerbla_(const char* srname, const qw::Int* info, qw_flen srname_len) noexcept;

}  // extern "C"

namespace qw::lapack {

// The optimal workspace a query call returned in work(1), as an integer
// (truncated), never below `minimum`.
Int workspace_size(Real queried, Int minimum);

}  // namespace qw::lapack
