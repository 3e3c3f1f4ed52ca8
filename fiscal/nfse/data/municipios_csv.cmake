# Shared by the generators of this folder that read municipios_siafi.csv
# (codigo_ibge,nome,codigo_uf,siafi_id): kUF_<IBGE state code> holds the state's abbreviation,
# and ler_csv(<csv> <header> <var>) sets <var> to the lines of a table after its header,
# stopping the build when the header is not <header>.

foreach(par 11:RO 12:AC 13:AM 14:RR 15:PA 16:AP 17:TO 21:MA 22:PI 23:CE 24:RN 25:PB 26:PE
            27:AL 28:SE 29:BA 31:MG 32:ES 33:RJ 35:SP 41:PR 42:SC 43:RS 50:MS 51:MT 52:GO 53:DF)
  string(REPLACE ":" ";" par "${par}")
  list(GET par 0 cod)
  list(GET par 1 sigla)
  set(kUF_${cod} ${sigla})
endforeach()

function(ler_csv csv esperado saida)
  file(STRINGS "${csv}" linhas ENCODING UTF-8)
  list(POP_FRONT linhas cabecalho)
  if(NOT cabecalho STREQUAL esperado)
    message(FATAL_ERROR "${csv}: unexpected header '${cabecalho}'")
  endif()
  set(${saida} "${linhas}" PARENT_SCOPE)
endfunction()
