! Rows of the 100-year table and of the chain listing of the Sr-90 fixture chain, written
! with the formats the program uses; the values are the single-precision results of the run.
program oracle_table
  implicit none
  real :: a1, i1, a2, i2, eb1, eb2, f
  character(len=7) :: frac
  a1 = 9.0026928e-02; i1 = 1.3804671e+04; a2 = 9.0049764e-02; i2 = 1.3804324e+04
  eb1 = i1 * 0.1958
  eb2 = eb1 + i2 * 0.9327
  write (*, '(I4,1X,A7,1X,A8,A2,1P,2D12.5,3E9.2)') 1, 'Sr-90  ', '28.79   ', 'y ', a1, i1, 0.0, eb1, 0.0
  write (*, '(I4,1X,A7,1X,A8,A2,1P,2D12.5,3E9.2)') 2, 'Y-90   ', '64.0    ', 'h ', a2, i2, 0.0, eb2, 0.0
  f = 0.00021
  write (frac, '(1PE7.1)') f
  write (*, '(A)') frac
  f = 0.125
  write (frac, '(1PE7.1)') f
  write (*, '(A)') frac
end program oracle_table
