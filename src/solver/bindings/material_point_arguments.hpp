// The implicit material-routine argument list as the host sees it, up to the
// layer and section point; `tail` adds the routine's last arguments.
#pragma once

#define QW_UMAT_ARGS(tail)                                                                                   \
  "stress: inout d(ntens); statev: inout d(nstatv); ddsdde: out d(ntens,ntens); sse: inout d; spd: inout d; " \
  "scd: inout d; rpl: d; ddsddt: d(ntens); drplde: d(ntens); drpldt: d; stran: d(ntens); dstran: d(ntens); " \
  "time: d(2); dtime: d; temp: d; dtemp: d; predef: d(*); dpred: d(*); materl: s(80); ndi: i; nshr: i; "      \
  "ntens: i = shape(stress, 0); nstatv: i = shape(statev, 0); props: d(nprops); nprops: i = shape(props, 0); " \
  "coords: d(3); drot: d(3,3); pnewdt: inout d; celent: d; dfgrd0: d(3,3); dfgrd1: d(3,3); noel: i; "        \
  "npt: i; kslay: i; kspt: i; " tail
