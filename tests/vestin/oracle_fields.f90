! Expected SEE table fields: 1PE10.3 of single-precision values (seefile_test.cpp, SeeFormat.Fields).
! Made by oracle_fields.py; run it to change the values.
program oracle_fields
  real :: v(6) = (/ 1.2345e-5, 1.2355e-5, 3.0e-3, -2.5e-14, 9.9996e-20, 1.0e-38 /)
  integer :: i
  do i = 1, 6
    write (*, '(A,1PE10.3,A)') '"', v(i), '"'
  end do
end program oracle_fields
