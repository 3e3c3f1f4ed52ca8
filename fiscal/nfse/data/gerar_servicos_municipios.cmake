# Writes the carried services INI of the NFS-e component: the hand-kept text (format, provider
# and national sections) followed by one section per municipality of municipios_siafi.csv,
# sorted by IBGE code, with its name and state and the provider of provedores_municipio.csv
# (empty for the rest, so that a lookup names the municipality).
#
#   cmake -DCSV=<municipios_siafi.csv> -DPROVEDORES=<provedores_municipio.csv>
#         -DBASE=<RUViNFSeXServicos.ini> -DOUT=<file> -P gerar_servicos_municipios.cmake
#
# CR LF line ends, as the hand-kept text; names in UTF-8 (the services loader takes UTF-8 and
# reads any other text as Windows-1252). The build stops when the table breaks what the
# lookup relies on: one row per code, every provider row a known municipality, 5571 rows.

cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/municipios_csv.cmake)

ler_csv("${PROVEDORES}" "codigo_ibge,provedor,versao" linhas)
set(codigos_provedor "")
foreach(l IN LISTS linhas)
  if(l MATCHES "^#" OR l STREQUAL "")
    continue()
  endif()
  if(NOT l MATCHES "^([0-9]+),([A-Za-z0-9]+),([0-9.*]*)$")
    message(FATAL_ERROR "${PROVEDORES}: bad line '${l}'")
  endif()
  set(provedor_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
  set(versao_${CMAKE_MATCH_1} "${CMAKE_MATCH_3}")
  list(APPEND codigos_provedor ${CMAKE_MATCH_1})
endforeach()

ler_csv("${CSV}" "codigo_ibge,nome,codigo_uf,siafi_id" linhas)
list(SORT linhas)

set(nl "\r\n")
file(READ "${BASE}" texto)
string(APPEND texto "${nl}; The municipalities: IBGE code, name and state of the public IBGE table; the provider${nl}"
                    "; where one is known here, empty for the rest.${nl}")
set(anterior "")
set(n 0)
foreach(l IN LISTS linhas)
  if(NOT l MATCHES "^([0-9][0-9][0-9][0-9][0-9][0-9][0-9]),([^,]+),([0-9][0-9]),[0-9]+$")
    message(FATAL_ERROR "${CSV}: bad line '${l}'")
  endif()
  set(c ${CMAKE_MATCH_1})
  set(nome "${CMAKE_MATCH_2}")
  set(uf ${kUF_${CMAKE_MATCH_3}})
  if(c STREQUAL anterior OR uf STREQUAL "")
    message(FATAL_ERROR "${CSV}: repeated code or unknown state in '${l}'")
  endif()
  set(anterior ${c})
  string(APPEND texto "[${c}]${nl}Nome=${nome}${nl}UF=${uf}${nl}Provedor=${provedor_${c}}${nl}")
  if(NOT "${versao_${c}}" STREQUAL "")
    string(APPEND texto "Versao=${versao_${c}}${nl}")
  endif()
  list(REMOVE_ITEM codigos_provedor ${c})
  math(EXPR n "${n} + 1")
endforeach()
if(NOT n EQUAL 5571)
  message(FATAL_ERROR "${CSV}: ${n} municipalities, 5571 expected")
endif()
if(codigos_provedor)
  message(FATAL_ERROR "${PROVEDORES}: no municipality ${codigos_provedor}")
endif()
file(WRITE "${OUT}" "${texto}")
