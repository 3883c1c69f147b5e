! Rows of the 100-year table and fraction texts of the chain listing (chain_test.cpp), written
! with the formats the program uses; the table values are the single-precision results of the
! run of the Sr-90 fixture chain. Made by oracle_table.py; run it to change the values.
program oracle_table
  implicit none
  real :: a, i, eb, f
  character(len=7) :: frac
  eb = 0.0
  a = 9.0026928e-02; i = 1.3804671e+04
  eb = eb + i * 0.1958
  write (*, '(I4,1X,A7,1X,A8,A2,1P,2D12.5,3E9.2)') 1, 'Sr-90  ', '28.79   ', 'y ', a, i, 0.0, eb, 0.0
  a = 9.0049764e-02; i = 1.3804324e+04
  eb = eb + i * 0.9327
  write (*, '(I4,1X,A7,1X,A8,A2,1P,2D12.5,3E9.2)') 2, 'Y-90   ', '64.0    ', 'h ', a, i, 0.0, eb, 0.0
  f = 0.125
  write (frac, '(1PE7.1)') f
  write (*, '(A)') frac
  f = 0.00021
  write (frac, '(1PE7.1)') f
  write (*, '(A)') frac
  f = 0.87479
  write (frac, '(1PE7.1)') f
  write (*, '(A)') frac
end program oracle_table
