! Expected size and date texts of directory lines (SizeDateText cases in ini_test.cpp).
! Made by oracle_sizedate.py; run it to change the cases.
program oracle_sizedate
  implicit none
  integer(kind=8) :: sizes(9) = [1234_8, 0_8, 7_8, 7_8, 7_8, 7_8, 7_8, 5000000000_8, 10000000000_8]
  integer :: st(6, 9)
  integer :: k, yr, hr
  character(len=1) :: ap
  st = reshape([ &
      5,17,106,15,7,0, &
      1,2,106,0,5,0, &
      12,31,99,12,0,0, &
      12,31,100,23,59,0, &
      6,1,107,1,0,0, &
      6,1,107,11,0,0, &
      6,1,200,13,0,0, &
      6,1,107,13,0,0, &
      6,1,107,13,0,0], [6, 9])
  do k = 1, 9
    yr = mod(st(3, k), 100)
    hr = st(4, k)
    ap = 'a'
    if (hr >= 12) ap = 'p'
    if (hr > 12) hr = hr - 12
    if (hr == 0) hr = 12
    write (*, '(A1,I10,1X,I2.2,A1,I2.2,A1,I2.2,2X,I2,A1,I2.2,A1,A1)') '"', sizes(k), st(1, k), '-', st(2, k), '-', &
        yr, hr, ':', st(5, k), ap, '"'
  end do
end program oracle_sizedate
