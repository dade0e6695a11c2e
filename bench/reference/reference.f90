! Trivial bodies with the argument lists of a few of the library's routines,
! built by numpy's f2py for bench/bench_f2py.py: the time of a call through
! f2py's generated wrapper is then almost all call path. In/out arrays are
! copied unless overwrite_<name> is given, as in our routines.

subroutine real_swap(a, b)
  real(8), intent(inout) :: a, b
  !f2py intent(in, out) a, b
  real(8) :: t
  t = a
  a = b
  b = t
end subroutine

subroutine symmetrize(lu, sym, n)
  integer, intent(in) :: n
  real(8), intent(in) :: lu(n, n)
  real(8), intent(out) :: sym(n, n)
  sym = 0.5d0 * (lu + transpose(lu))
end subroutine

subroutine matrixsum(a, b, n, m)
  integer, intent(in) :: n, m
  real(8), intent(inout) :: a(n, m)
  !f2py intent(in, out, copy) a
  real(8), intent(in) :: b(n, m)
  a = a + b
end subroutine

integer function clen_trim(s)
  character(len=*), intent(in) :: s
  clen_trim = len_trim(s)
end function

subroutine umat_lamina(stress, statev, ddsdde, sse, spd, scd, rpl, ddsddt, drplde, drpldt, stran, dstran, &
                       time, dtime, temp, dtemp, predef, dpred, materl, ndi, nshr, ntens, nstatv, props, nprops, &
                       coords, drot, pnewdt, celent, dfgrd0, dfgrd1, noel, npt, kslay, kspt, jstep, kinc)
  integer, intent(in) :: ndi, nshr, ntens, nstatv, nprops, noel, npt, kslay, kspt, kinc
  integer, intent(in) :: jstep(4)
  real(8), intent(inout) :: stress(ntens), statev(nstatv), sse, spd, scd, pnewdt
  !f2py intent(in, out, copy) stress, statev
  !f2py intent(in, out) sse, spd, scd, pnewdt
  real(8), intent(out) :: ddsdde(ntens, ntens)
  real(8), intent(in) :: rpl, ddsddt(ntens), drplde(ntens), drpldt, stran(ntens), dstran(ntens)
  real(8), intent(in) :: time(2), dtime, temp, dtemp, predef(*), dpred(*)
  character(len=80), intent(in) :: materl
  real(8), intent(in) :: props(nprops), coords(3), drot(3, 3), celent, dfgrd0(3, 3), dfgrd1(3, 3)
  integer :: i
  ddsdde = 0.0d0
  do i = 1, ntens
    ddsdde(i, i) = props(1)
    stress(i) = stress(i) + props(1) * dstran(i)
  end do
  sse = sse + 1.0d0
end subroutine
