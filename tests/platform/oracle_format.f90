program oracle_format
implicit none
write(*,'(A)') '#W0'
write(*,"(A7,1PE10.3,3E11.4)") "Sr-90", 0.0015d0, 2.5d0, -3.25d-10, 1d+100
write(*,'(A)') '#W1'
write(*,"(1PE10.3)") -1.5d-120
write(*,'(A)') '#W2'
write(*,"(1PE10.3)") 0.0d0
write(*,'(A)') '#W3'
write(*,"(1PE10.3)") 9.9996d0
write(*,'(A)') '#W4'
write(*,"(I3)") 1234
write(*,'(A)') '#W5'
write(*,"(I3)") -99
write(*,'(A)') '#W6'
write(*,"(I3)") -100
write(*,'(A)') '#W7'
write(*,"(I5.3)") 7
write(*,'(A)') '#W8'
write(*,"(I3.0)") 0
write(*,'(A)') '#W9'
write(*,"(A8)") "abc"
write(*,'(A)') '#W10'
write(*,"(A8)") "abcdefghijk"
write(*,'(A)') '#W11'
write(*,"(A)") "Sr-90  "
write(*,'(A)') '#W12'
write(*,"(I1,A79)") 3, "Title line"
write(*,'(A)') '#W13'
write(*,"(A7,1X,A8,1X,A2,1P,E8.1)") "Cs-137", "sr90ha01", "10", 3.46d-09
write(*,'(A)') '#W14'
write(*,"(A7,1X,A8,1X,A2,1P,2E8.1,2(1X,A1))") "I-131", "i131hf01", "05", 1.0d0, 5d-07, "f", "m"
write(*,'(A)') '#W15'
write(*,"(A7,1X,A8,1X,A2,1P,E8.1,0P,F6.2,1X,A1)") "Pu-239", "pu39ha01", "00", 0.0005d0, 1.0d0, "s"
write(*,'(A)') '#W16'
write(*,"(A9,I3,5(A9,1P,E9.2,1X))") "Sr-90", 6, "Y-90", 1.0d0, "Zr-90", 0.25d0, "a", 3.0d0, "b", 4.0d0, "c", 5.0d0, "d",&
& 6d-30
write(*,'(A)') '#W17'
write(*,"(A7,1P,3E10.2,1X,3E10.2)") "Ra-226", 1.0d0, 2.0d0, 3.0d0, 4.0d0, 5.0d0, 6.0d0
write(*,'(A)') '#W18'
write(*,"(6X,1P,8E10.3)") 1.0d0, 2.0d0, 3.0d0, 4.0d0, 5.0d0, 6.0d0, 7.0d0, 8.0d0, 9.0d0, -1d-05
write(*,'(A)') '#W19'
write(*,"(6X,1P,6E11.4)") 1.23456789d0, -9.87654321d-12, 0.0d0
write(*,'(A)') '#W20'
write(*,"(3X,I2,'. ',A8,': ',A30)") 7, "ICRP-66", "Human respiratory tract model"
write(*,'(A)') '#W21'
write(*,"(3I3,I5,I7,1X,A,A)") 1, 2, 3, 365, 7300, "sr90", ".act"
write(*,'(A)') '#W22'
write(*,"(3I3,I5,I7,1X,A1,4X,A)") 1, 22, 333, 4444, 55555, "h", "text"
write(*,'(A)') '#W23'
write(*,"(1X,I2,'-',I3,1P,7E10.3)") 1, 15, 1.0d0, 0.002d0, 3000.0d0, 4d-33, 5d+33, -6.0d0, 7d+100
write(*,'(A)') '#W24'
write(*,"(1X,I2,'-',I3,1P,8E10.3)") 2, 100, 1.0d0
write(*,'(A)') '#W25'
write(*,"(12X,'PLORINE: ',A22)") "Dec 21, 2026, at 12:00"
write(*,'(A)') '#W26'
write(*,"('RedSkn: Ierr ne 0, ierr =',I4)") -3
write(*,'(A)') '#W27'
write(*,"('Committed Dose (Sv/Bq) =',1P,E10.3)") 2.8d-08
write(*,'(A)') '#W28'
write(*,"(' Bad Resp value =',E11.3)") -0.00125d0
write(*,'(A)') '#W29'
write(*,"(' Bad Energy value =',E11.3)") 1d-120
write(*,'(A)') '#W30'
write(*,"(I5,8X,4E13.5)") 12, 1.0d0, -2.0d0, 3d-200, 4.5d0
write(*,'(A)') '#W31'
write(*,"(I3,3(1X,1P,3E9.2))") 1, 1.0d0, 2.0d0, 3.0d0, 4.0d0, 5.0d0, 6.0d0, 7.0d0, 8.0d0, 9.0d0
write(*,'(A)') '#W32'
write(*,"(I3,2(1X,1P,3E9.2))") 1, 1.0d0, 2.0d0, 3.0d0, 4.0d0, 5.0d0, 6.0d0, 7.0d0, 8.0d0, 9.0d0
write(*,'(A)') '#W33'
write(*,"(I2.2,'-',I2.2,'-',I2.2)") 3, 9, 6
write(*,'(A)') '#W34'
write(*,"(I10,1X,I2.2,'-',I2.2,'-',I2.2,2X,I2,':',I2.2,A1)") 123456, 12, 1, 26, 9, 5, "a"
write(*,'(A)') '#W35'
write(*,"(F7.1)") -123.45d0
write(*,'(A)') '#W36'
write(*,"(F7.1)") 123456.7d0
write(*,'(A)') '#W37'
write(*,"(F6.3)") 0.0005d0
write(*,'(A)') '#W38'
write(*,"(F6.3)") -0.0004d0
write(*,'(A)') '#W39'
write(*,"(2F10.2)") 1.005d0, 2.675d0
write(*,'(A)') '#W40'
write(*,"(F5.2)") 99.999d0
write(*,'(A)') '#W41'
write(*,"(F3.1)") 0.25d0
write(*,'(A)') '#W42'
write(*,"(F4.0)") 2.5d0
write(*,'(A)') '#W43'
write(*,"(A8,A11,1P,E9.1,1P,E10.2,2X,E9.2)") "Am-241", "Inhalation", 1.0d0, 9.6d-05, 3.3d-06
write(*,'(A)') '#W44'
write(*,"(A7,F6.3,1X,A3,1P,E8.1,1X,A9,10E9.2,1X,A12,2(1X,A8))") "Th-232", 0.1d0, "d", 0.0001d0, "Bone", 1.0d0, 2.0d0, 3.&
&0d0, 4.0d0, 5.0d0, 6.0d0, 7.0d0, 8.0d0, 9.0d0, 10.0d0, "total", "a", "b"
write(*,'(A)') '#W45'
write(*,"(A7,E10.3,60(E11.4))") "U-238", 1.0d0, 2.0d0, 3.0d0
write(*,'(A)') '#W46'
write(*,"(A7,A11,F6.3,2X,A1,1P,E8.1,E10.2,E11.2)") "H-3", "Tritiated", 1.0d0, "f", 0.5d0, 2.0d0, -3.0d0
write(*,'(A)') '#W47'
write(*,"(A7,1X,A10,I8,1X,A8,4I5,1P,2E9.2)") "C-14", "Organic", 5730, "years", 1, 2, 3, 4, 1.0d0, 2.0d0
write(*,'(A)') '#W48'
write(*,"(79('-'),/,A,A,/,A,/)") "This is ", "TORVALE log file", "banner"
write(*,'(A)') '#W49'
write(*,"(4X,(A),' ',(A))") "left", "right", "third"
write(*,'(A)') '#W50'
write(*,"(1X,A7,27E9.2)") "Sr-90", 1.0d0, -2.0d0, 0.003d0
write(*,'(A)') '#W51'
write(*,"(1X,A7,1P,27E9.0)") "Sr-90", 1.0d0, -2.0d0, 0.003d0
write(*,'(A)') '#W52'
write(*,"(8X,27A9)") "Liver", "Lungs", "RBM"
write(*,'(A)') '#W53'
write(*,"(8E10.3, 2(1X,A1))") 1.0d0, 2.0d0, 3.0d0, 4.0d0, 5.0d0, 6.0d0, 7.0d0, 8.0d0, "x", "y"
write(*,'(A)') '#W54'
write(*,"(8(A8,2X))") "a", "b", "c"
write(*,'(A)') '#W55'
write(*,"(1X,5(A12,3X))") "one", "two"
write(*,'(A)') '#W56'
write(*,"(1X,1P,E8.2)") 6.02d+23
write(*,'(A)') '#W57'
write(*,"(26X,A9,1P,10E9.2,1X,A12,2(1X,A8))") "Colon", 1.0d0, 2.0d0
write(*,'(A)') '#W58'
write(*,"(1P,8E10.3)") 1d-99, 1d-100, 9.9995d+99, -1d+300
write(*,'(A)') '#W59'
write(*,"(E10.3)") 1d-100
write(*,'(A)') '#W60'
write(*,"(E9.2)") 0.0d0
write(*,'(A)') '#W61'
write(*,"(E12.4E3)") 1d-100
write(*,'(A)') '#W62'
write(*,"(ES12.4)") -12345.678d0
write(*,'(A)') '#W63'
write(*,"(1P,E10.3,F8.3)") 1.0d0, 1.0d0
write(*,'(A)') '#W64'
write(*,"(G12.4)") 1234.5d0
write(*,'(A)') '#W65'
write(*,"(G12.4)") 0.01d0
write(*,'(A)') '#W66'
write(*,"(G12.4)") 99999.0d0
write(*,'(A)') '#W67'
write(*,"(L3,L1)") .true., .false.
write(*,'(A)') '#W68'
write(*,"(A,T10,A,TL3,A)") "abc", "def", "X"
write(*,'(A)') '#W69'
write(*,"(A,5X,A,2X)") "ab", "cd"
write(*,'(A)') '#W70'
write(*,"(I4:' next')") 5
write(*,'(A)') '#W71'
write(*,"(2I3,/,I3)") 1, 2, 3
write(*,'(A)') '#W72'
write(*,"(' heading',I3)")
write(*,'(A)') '#W73'
write(*,"(F10.4)") 0.1e0
write(*,'(A)') '#W74'
write(*,"(1PE13.6)") 3.14159e0
write(*,'(A)') '#W75'
write(*,"(A8,2X)") "ab"
write(*,'(A)') '#W76'
write(*,"(1X,A8,1X)") "x"
write(*,'(A)') '#W77'
write(*,"(2(1X,A1))") "a", "b"
write(*,'(A)') '#W78'
write(*,"(A7,1X,A8,1X,A2,1P,E8.1)") "Sr-90", "s", "1", 100000.0d0
write(*,'(A)') '#W79'
write(*,"('Total',5X,A1,2X,1P,5E10.3,' Mortality',/,13X,5E10.3,' Morbidity',/,13X,5E10.3,' Life lost (y)')") "M", 1d-09,&
& 2d-09, 3d-09, 4d-09, 5d-09, 1.5d-09, 2.5d-09, 3.5d-09, 4.5d-09, 5.5d-09, 0.1d0, 0.2d0, 0.3d0, 0.4d0, 0.5d0
write(*,'(A)') '#W80'
write(*,"(10X,A1,I2,1P,5E10.3,' Mortality',/,13X,1P,5E10.3,' Morbidity')") "F", 7, 1.0d0, 2.0d0, 3.0d0, 4.0d0, 5.0d0, 6.&
&0d0, 7.0d0, 8.0d0, 9.0d0, 10.0d0
write(*,'(A)') '#W81'
write(*,"('Cancers',4X,5(I6,'-',I3))") 0, 1, 1, 5, 5, 10, 10, 15, 15, 110
write(*,'(A)') '#W82'
write(*,"(/,' Source organ names in SEE files are:',/,(6X,6(A1,A8,'""',2X)))") """", "Lungs", """", "Liver", """", "Kidn&
&eys", """", "RBM", """", "Cort", """", "Trab", """", "UB_Cont", """", "LLI_Cont"
write(*,'(A)') '#W83'
write(*,"(' Exposure ages (days) in activity files are:',/,1X,14F8.1)") 0.0d0, 100.0d0, 365.0d0
write(*,'(A)') '#W84'
write(*,"(A7,' inhalation intake, f1 =',1P,E8.1,' amad =',0P,F5.2,' Class/Exposure = ',A3)") "Pu-239", 0.0005d0, 1.0d0, &
&"m  "
write(*,'(A)') '#W85'
write(*,"(A7,' ingestion intake: ',(A),', f1 =',1P,E8.1)") "Sr-90", "adult", 0.3d0
write(*,'(A)') '#W86'
write(*,"(A10,' intake at age',F6.1,' yr.')") "Inhalation", 15.0d0
write(*,'(A)') '#W87'
write(*,"(' Elapsed time (100 s) =',I8)") 123456
write(*,'(A)') '#W88'
write(*,"(' Nuclide',28(1X,A8),2(1X,A8))") "Adrenals", "UB_Wall"
write(*,'(A)') '#W89'
write(*,"('Nuclide  AMAD  f1/Class    Cancer  ',10(2X,I2,'-',I3,1X),1X,A30)") 0, 1, 1, 5
write(*,'(A)') '#W90'
write(*,"(/,' **** FATAL ERROR in subr. CkSEE: LowLetPresent =',I2,' & HiLetPresent =',I2,';',/,6X,'should have values o&
&f 0 or 1 ****')") 2, 0
write(*,'(A)') '#W91'
write(*,"(' **** FATAL ERROR: number of values in array passed to subroutine WRLINE',/,6X,'is',I4,'; maximum allowed is'&
&,I4,' ****')") 61, 60
write(*,'(A)') '#W92'
write(*,"(A8,1X,A1,7E10.3)") "Bone", "B", 1.0d0, 2.0d0, 3.0d0
write(*,'(A)') '#W93'
write(*,"(19X,'Total    ',1P,10E9.2,1X,A12,2(1X,A8))") 1.0d0, 2.0d0, 3.0d0, 4.0d0, 5.0d0, 6.0d0, 7.0d0, 8.0d0, 9.0d0, 1d&
&-12, "x", "a", "b"
write(*,'(A)') '#W94'
write(*,"(1X,A,' file ',A,' already exists --')") "Activity", "sr90ha01.act"
write(*,'(A)') '#W95'
write(*,"(250A1)") "a", "b", "c"
write(*,'(A)') '#W96'
write(*,"(1X,14F8.1)") -0.04d0, 99999.95d0, 1234567.0d0
write(*,'(A)') '#W97'
write(*,"(1P,E10.3,2(1X,E9.2))") -9.9995d-100, 0.0d0, 1d-05
write(*,'(A)') '#W98'
write(*,"(1P,3E10.2)") 1.0d0, 2.0d0, 3.0d0, 4.0d0, 5.0d0
write(*,'(A)') '#W99'
write(*,"(I3,1P,E10.3,0P,F8.3)") 1, 0.5d0, 0.5d0, 2, 1.5d0, 1.5d0
write(*,'(A)') '#W100'
write(*,"(-1PE11.3)") -123.456d0
write(*,'(A)') '#W101'
write(*,"(2PE12.3)") 0.000123456d0
write(*,'(A)') '#W102'
write(*,"(D10.3)") 6.02d+23
write(*,'(A)') '#W103'
write(*,"(1PG12.4)") 1d-07
write(*,'(A)') '#W104'
write(*,"(1PG12.4)") 12.5d0
write(*,'(A)') '#W105'
write(*,"(G10.3)") 0.0d0
write(*,'(A)') '#W106'
write(*,"(1PES10.2)") 99.5d0
write(*,'(A)') '#W107'
write(*,"(-1PE12.3)") 0.0d0
write(*,'(A)') '#W108'
write(*,"(-1PE12.3)") -1234.5d0
write(*,'(A)') '#W109'
write(*,"(G12.4)") 9.9995d0
write(*,'(A)') '#W110'
write(*,"(G12.2)") -9.95d0
write(*,'(A)') '#W111'
write(*,"(G14.5)") 0.999995d0
write(*,'(A)') '#R0'
block
character(len=5) :: rec
real(8) :: v0
rec = "  125"
read(rec,"(F5.3)") v0
write(*,'(ES26.17E3)') v0
end block
write(*,'(A)') '#R1'
block
character(len=5) :: rec
real(8) :: v0
rec = "     "
read(rec,"(F5.3)") v0
write(*,'(ES26.17E3)') v0
end block
write(*,'(A)') '#R2'
block
character(len=5) :: rec
real(8) :: v0
rec = "1.5  "
read(rec,"(F5.3)") v0
write(*,'(ES26.17E3)') v0
end block
write(*,'(A)') '#R3'
block
character(len=7) :: rec
real(8) :: v0
rec = "  12345"
read(rec,"(F7.0)") v0
write(*,'(ES26.17E3)') v0
end block
write(*,'(A)') '#R4'
block
character(len=10) :: rec
real(8) :: v0
rec = "    1.0-02"
read(rec,"(E10.0)") v0
write(*,'(ES26.17E3)') v0
end block
write(*,'(A)') '#R5'
block
character(len=10) :: rec
real(8) :: v0
rec = "  1.5 E 3 "
read(rec,"(E10.0)") v0
write(*,'(ES26.17E3)') v0
end block
write(*,'(A)') '#R6'
block
character(len=9) :: rec
real(8) :: v0
rec = "1.234D+02"
read(rec,"(E9.0)") v0
write(*,'(ES26.17E3)') v0
end block
write(*,'(A)') '#R7'
block
character(len=9) :: rec
real(4) :: v0
rec = "  -7.5e-3"
read(rec,"(E9.0)") v0
write(*,'(ES17.9E2)') v0
end block
write(*,'(A)') '#R8'
block
character(len=15) :: rec
real(8) :: v0
real(8) :: v1
rec = "  1.5E3   2 5  "
read(rec,"(2E8.0)") v0, v1
write(*,'(ES26.17E3)') v0
write(*,'(ES26.17E3)') v1
end block
write(*,'(A)') '#R9'
block
character(len=10) :: rec
real(8) :: v0
real(8) :: v1
real(8) :: v2
rec = "       1.5"
read(rec,"(3E10.0)") v0, v1, v2
write(*,'(ES26.17E3)') v0
write(*,'(ES26.17E3)') v1
write(*,'(ES26.17E3)') v2
end block
write(*,'(A)') '#R10'
block
character(len=3) :: rec
integer :: v0
rec = " -7"
read(rec,"(I3)") v0
write(*,'(I0)') v0
end block
write(*,'(A)') '#R11'
block
character(len=3) :: rec
integer :: v0
rec = "   "
read(rec,"(I3)") v0
write(*,'(I0)') v0
end block
write(*,'(A)') '#R12'
block
character(len=5) :: rec
integer :: v0
rec = " 1 2 "
read(rec,"(I5)") v0
write(*,'(I0)') v0
end block
write(*,'(A)') '#R13'
block
character(len=8) :: rec
integer :: v0
integer :: v1
rec = "  12  34"
read(rec,"(2I4)") v0, v1
write(*,'(I0)') v0
write(*,'(I0)') v1
end block
write(*,'(A)') '#R14'
block
character(len=24) :: rec
integer :: v0
real(8) :: v1
real(8) :: v2
rec = "2  1.0000E+00 -2.500E-01"
read(rec,"(I1,2E12.0)") v0, v1, v2
write(*,'(I0)') v0
write(*,'(ES26.17E3)') v1
write(*,'(ES26.17E3)') v2
end block
write(*,'(A)') '#R15'
block
character(len=16) :: rec
character(len=8) :: v0
real(8) :: v1
rec = "sr90ha01 3.7E+10"
read(rec,"(A8,E10.0)") v0, v1
write(*,'(A)') '[' // v0 // ']'
write(*,'(ES26.17E3)') v1
end block
write(*,'(A)') '#R16'
block
character(len=28) :: rec
real(8) :: v0
real(8) :: v1
real(8) :: v2
rec = "   365.  1.000E-02  2.00E-03"
read(rec,"(F7.0,2E10.0)") v0, v1, v2
write(*,'(ES26.17E3)') v0
write(*,'(ES26.17E3)') v1
write(*,'(ES26.17E3)') v2
end block
write(*,'(A)') '#R17'
block
character(len=63) :: rec
real(8) :: v0
real(8) :: v1
real(8) :: v2
real(8) :: v3
real(8) :: v4
rec = "  7300.                      1.0E+00  2.0E+00  3.0E+00  4.0E+00"
read(rec,"(F7.0,20X,4E10.0)") v0, v1, v2, v3, v4
write(*,'(ES26.17E3)') v0
write(*,'(ES26.17E3)') v1
write(*,'(ES26.17E3)') v2
write(*,'(ES26.17E3)') v3
write(*,'(ES26.17E3)') v4
end block
write(*,'(A)') '#R18'
block
character(len=22) :: rec
integer :: v0
real(8) :: v1
character(len=1) :: v2
rec = "  5           1825.0 g"
read(rec,"(I3,11X,F7.0,1X,A1)") v0, v1, v2
write(*,'(I0)') v0
write(*,'(ES26.17E3)') v1
write(*,'(A)') '[' // v2 // ']'
end block
write(*,'(A)') '#R19'
block
character(len=39) :: rec
character(len=7) :: v0
character(len=11) :: v1
real(8) :: v2
real(8) :: v3
character(len=3) :: v4
rec = "Cs-137 Ingestion    1.0E-01 3.0E+00 abc"
read(rec,"(A7,1X,A11,2E8.0,1X,A3)") v0, v1, v2, v3, v4
write(*,'(A)') '[' // v0 // ']'
write(*,'(A)') '[' // v1 // ']'
write(*,'(ES26.17E3)') v2
write(*,'(ES26.17E3)') v3
write(*,'(A)') '[' // v4 // ']'
end block
write(*,'(A)') '#R20'
block
character(len=27) :: rec
character(len=7) :: v0
character(len=11) :: v1
real(8) :: v2
rec = "I-131   Inhalation   5.0-01"
read(rec,"(A7,1X,A11,E8.0)") v0, v1, v2
write(*,'(A)') '[' // v0 // ']'
write(*,'(A)') '[' // v1 // ']'
write(*,'(ES26.17E3)') v2
end block
write(*,'(A)') '#R21'
block
character(len=30) :: rec
character(len=9) :: v0
real(8) :: v1
real(8) :: v2
character(len=12) :: v3
rec = "Sr-90         0.3  125 comment"
read(rec,"(A9,3X,2F5.3,1X,A120)") v0, v1, v2, v3
write(*,'(A)') '[' // v0 // ']'
write(*,'(ES26.17E3)') v1
write(*,'(ES26.17E3)') v2
write(*,'(A)') '[' // v3 // ']'
end block
write(*,'(A)') '#R22'
block
character(len=19) :: rec
character(len=7) :: v0
character(len=8) :: v1
character(len=2) :: v2
rec = "Sr-90   sr90ha01 10"
read(rec,"(A7,1X,A8,1X,A2)") v0, v1, v2
write(*,'(A)') '[' // v0 // ']'
write(*,'(A)') '[' // v1 // ']'
write(*,'(A)') '[' // v2 // ']'
end block
write(*,'(A)') '#R23'
block
character(len=12) :: rec
character(len=7) :: v0
real(4) :: v1
rec = "Pu-239 0.001"
read(rec,"(A7,F6.3)") v0, v1
write(*,'(A)') '[' // v0 // ']'
write(*,'(ES17.9E2)') v1
end block
write(*,'(A)') '#R24'
block
character(len=6) :: rec
real(8) :: v0
rec = "  -125"
read(rec,"(F6.3)") v0
write(*,'(ES26.17E3)') v0
end block
write(*,'(A)') '#R25'
block
character(len=8) :: rec
real(8) :: v0
rec = "   12-3 "
read(rec,"(E8.0)") v0
write(*,'(ES26.17E3)') v0
end block
write(*,'(A)') '#R26'
block
character(len=6) :: rec
real(8) :: v0
rec = "   125"
read(rec,"(2PF6.0)") v0
write(*,'(ES26.17E3)') v0
end block
write(*,'(A)') '#R27'
block
character(len=18) :: rec
real(8) :: v0
rec = "ET1         0.0010"
read(rec,"(10X,E10.0)") v0
write(*,'(ES26.17E3)') v0
end block
write(*,'(A)') '#R28'
block
character(len=50) :: rec
character(len=8) :: v0
character(len=8) :: v1
character(len=8) :: v2
rec = "                    Lungs      Liver      UB_Cont$"
read(rec,"(17x,60(3x,A8))") v0, v1, v2
write(*,'(A)') '[' // v0 // ']'
write(*,'(A)') '[' // v1 // ']'
write(*,'(A)') '[' // v2 // ']'
end block
write(*,'(A)') '#R29'
block
character(len=6) :: rec
integer :: v0
integer :: v1
rec = "ab1234"
read(rec,"(T5,I2,TL4,I2)") v0, v1
write(*,'(I0)') v0
write(*,'(I0)') v1
end block
write(*,'(A)') '#R30'
block
character(len=5) :: rec
integer :: v0
rec = "1 2  "
read(rec,"(BZ,I5)") v0
write(*,'(I0)') v0
end block
write(*,'(A)') '#R31'
block
character(len=18) :: rec
integer :: v0
character(len=79) :: v1
rec = "1Title of the case"
read(rec,"(I1,A79)") v0, v1
write(*,'(I0)') v0
write(*,'(A)') '[' // v1 // ']'
end block
write(*,'(A)') '#L0'
block
character(len=40) :: recs(1)
integer :: v0
real(8) :: v1
character(len=8) :: v2
integer :: v3
integer :: v4
integer :: v5
recs(1) = "1, 2.5, 'ab c', 3*7"
read(recs,*) v0, v1, v2, v3, v4, v5
write(*,'(I0)') v0
write(*,'(ES26.17E3)') v1
write(*,'(A)') '[' // v2 // ']'
write(*,'(I0)') v3
write(*,'(I0)') v4
write(*,'(I0)') v5
end block
write(*,'(A)') '#L1'
block
character(len=40) :: recs(2)
integer :: v0
integer :: v1
real(8) :: v2
recs(1) = "1 2"
recs(2) = "  3.5e2"
read(recs,*) v0, v1, v2
write(*,'(I0)') v0
write(*,'(I0)') v1
write(*,'(ES26.17E3)') v2
end block
write(*,'(A)') '#L2'
block
character(len=40) :: recs(1)
real(8) :: v0
real(8) :: v1
real(8) :: v2
recs(1) = "2*1.5 -4"
read(recs,*) v0, v1, v2
write(*,'(ES26.17E3)') v0
write(*,'(ES26.17E3)') v1
write(*,'(ES26.17E3)') v2
end block
write(*,'(A)') '#L3'
block
character(len=40) :: recs(1)
character(len=8) :: v0
character(len=8) :: v1
recs(1) = "'it''s' next"
read(recs,*) v0, v1
write(*,'(A)') '[' // v0 // ']'
write(*,'(A)') '[' // v1 // ']'
end block
write(*,'(A)') '#L4'
block
character(len=40) :: recs(1)
integer :: v0
real(8) :: v1
real(4) :: v2
recs(1) = "7 1.0D-3 1.0E+05"
read(recs,*) v0, v1, v2
write(*,'(I0)') v0
write(*,'(ES26.17E3)') v1
write(*,'(ES17.9E2)') v2
end block
write(*,'(A)') '#L5'
block
character(len=40) :: recs(3)
integer :: v0
integer :: v1
recs(1) = ""
recs(2) = "   "
recs(3) = "5,6"
read(recs,*) v0, v1
write(*,'(I0)') v0
write(*,'(I0)') v1
end block
write(*,'(A)') '#L6'
block
character(len=40) :: recs(1)
character(len=20) :: v0
recs(1) = "'Lung apportionment' ignored"
read(recs,*) v0
write(*,'(A)') '[' // v0 // ']'
end block
write(*,'(A)') '#L7'
block
character(len=40) :: recs(2)
real(8) :: v0
real(8) :: v1
real(8) :: v2
integer :: v3
recs(1) = "3*2.5e-1,"
recs(2) = "-1"
read(recs,*) v0, v1, v2, v3
write(*,'(ES26.17E3)') v0
write(*,'(ES26.17E3)') v1
write(*,'(ES26.17E3)') v2
write(*,'(I0)') v3
end block
end program oracle_format
