# Writes one municipality code table of the NFS-e components as a C++ file of constant
# arrays, from municipios_siafi.csv (codigo_ibge,nome,codigo_uf,siafi_id).
#
#   cmake -DCSV=<csv> -DTABELA=<tom|nomes|siafi> -DOUT=<cpp> -P gerar_tabelas_municipio.cmake
#
#   tom    NFS-e component: every municipality with its TOM code, sorted by IBGE code
#          (nfse::detail::kParesTOM) and the IBGE code of every TOM code 0..9997, -1 for
#          none (kIBGEPorTOM).
#   nomes  older NFS-e component: "Name/UF" by IBGE code (nfse_legacy::detail::kNomesIBGE).
#   siafi  older NFS-e component: SIAFI code by IBGE code and its inverse
#          (kParesSIAFI, kIBGEPorSIAFI).
#
# The build stops when a table breaks what its readers rely on: one row per IBGE code, one
# per TOM/SIAFI code, four-digit codes, the expected number of rows.

cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/municipios_csv.cmake)

if(TABELA STREQUAL "tom")
  set(esperado 5571)
  # Codes that the NFS-e layouts use where the published lists disagree: Boa Esperanca do
  # Norte has TOM code 0000 (the list gives 1182, which has no municipality there), and
  # Barrocas 3077 (1110 has no municipality).
  set(ajustes "5101837|0" "2903276|3077")
  set(excluir "")
elseif(TABELA STREQUAL "nomes" OR TABELA STREQUAL "siafi")
  # The older component's table predates five municipalities...
  set(excluir 1504752 2206720 4212650 4220000 5101837)
  if(TABELA STREQUAL "siafi")
    set(esperado 5565)
    # ...and its SIAFI codes also lack Pinto Bandeira; it keeps the former SIAFI code of Sao
    # Goncalo do Rio Preto and shares Barrocas' 3077 with the NFS-e component.
    list(APPEND excluir 4314548)
    set(ajustes "3125507|5238" "2903276|3077")
  else()
    set(esperado 5566)
    set(ajustes "")
  endif()
else()
  message(FATAL_ERROR "TABELA must be tom, nomes or siafi, not '${TABELA}'")
endif()

# Names as the older component writes them where they differ from the rule below; the first
# four are codes of its own below every state's range.
set(nomes_fixos
  "25300|Goiânia/GO" "28800|Trindade/GO" "33800|Aparecida de Goiânia/GO"
  "530020|Brazlandia/DF" "1100130|Machadinho Doeste/RO" "1506500|Santa Isabel Do Para/PA"
  "2513653|Santarem/PB" "2919553|Luis Eduardo Magalhaes/BA" "3105509|Barao De Monte Alto/MG"
  "3201209|Cachoeiro De Itapemirim/ES" "3515004|Embu/SP" "4317103|Sant  Ana Do Livramento/RS"
  "5103361|Conquista D Oeste/MT" "5107248|Santa Carmem/MT")
set(acentos
  á a à a â a ã a ä a é e ê e è e ë e í i ì i î i ï i ó o ò o ô o õ o ö o ú u ù u û u ü u
  ç c ñ n Á A À A Â A Ã A Ä A É E Ê E È E Ë E Í I Ì I Î I Ï I Ó O Ò O Ô O Õ O Ö O Ú U Ù U
  Û U Ü U Ç C Ñ N)

# The older component's name rule, once the accents are off: an apostrophe becomes a blank;
# a name followed by another in parentheses keeps the first; every word (also after a
# hyphen) starts in capitals and goes on in lower case.
function(nome_legado nome uf saida)
  set(n "${nome}")
  string(REGEX REPLACE " *\\([^)]*\\)" "" n "${n}")
  string(REPLACE "'" " " n "${n}")
  string(TOLOWER "${n}" n)
  string(REGEX MATCHALL "[^ -]+|[ -]+" partes "${n}")
  set(r "")
  foreach(p IN LISTS partes)
    if(p MATCHES "^[ -]")
      string(APPEND r "${p}")
    else()
      string(SUBSTRING "${p}" 0 1 inicial)
      string(SUBSTRING "${p}" 1 -1 resto)
      string(TOUPPER "${inicial}" inicial)
      string(APPEND r "${inicial}${resto}")
    endif()
  endforeach()
  if(NOT r MATCHES "^[A-Za-z][A-Za-z -]*[A-Za-z]$")
    message(FATAL_ERROR "${CSV}: name '${nome}' becomes '${r}'")
  endif()
  set(${saida} "${r}/${uf}" PARENT_SCOPE)
endfunction()

# Eight-digit sort key, so that codes of other lengths sort by value.
function(chave codigo saida)
  string(LENGTH "${codigo}" n)
  math(EXPR falta "8 - ${n}")
  string(REPEAT "0" ${falta} zeros)
  set(${saida} "${zeros}${codigo}" PARENT_SCOPE)
endfunction()

ler_csv("${CSV}" "codigo_ibge,nome,codigo_uf,siafi_id" linhas)
if(TABELA STREQUAL "nomes")
  # Lines hold no ";", so the list can be treated as one text.
  while(acentos)
    list(POP_FRONT acentos de para)
    string(REPLACE "${de}" "${para}" linhas "${linhas}")
  endwhile()
endif()

foreach(a IN LISTS ajustes)
  string(REPLACE "|" ";" a "${a}")
  list(GET a 0 c)
  list(GET a 1 v)
  set(ajuste_${c} ${v})
endforeach()
foreach(f IN LISTS nomes_fixos)
  string(FIND "${f}" "|" barra)
  string(SUBSTRING "${f}" 0 ${barra} c)
  math(EXPR inicio "${barra} + 1")
  string(SUBSTRING "${f}" ${inicio} -1 t)
  set(fixo_${c} "${t}")
endforeach()

set(linhas_saida "")
set(total 0)
foreach(linha IN LISTS linhas)
  if(linha STREQUAL "")
    continue()
  endif()
  string(REPLACE "," ";" campos "${linha}")
  list(LENGTH campos n)
  if(NOT n EQUAL 4)
    message(FATAL_ERROR "${CSV}: line '${linha}' has ${n} fields")
  endif()
  list(GET campos 0 ibge)
  list(GET campos 1 nome)
  list(GET campos 2 coduf)
  list(GET campos 3 siafi)
  if(NOT ibge MATCHES "^[1-5][0-9][0-9][0-9][0-9][0-9][0-9]$" OR NOT siafi MATCHES "^[0-9][0-9][0-9][0-9]$")
    message(FATAL_ERROR "${CSV}: bad codes in '${linha}'")
  endif()
  if(ibge IN_LIST excluir)
    continue()
  endif()
  if(DEFINED visto_${ibge})
    message(FATAL_ERROR "${CSV}: IBGE code ${ibge} twice")
  endif()
  set(visto_${ibge} 1)
  math(EXPR codigo "1${siafi} - 10000")  # no leading zeros: "0033" is 33
  if(DEFINED ajuste_${ibge})
    set(codigo ${ajuste_${ibge}})
  endif()
  chave(${ibge} k)
  if(TABELA STREQUAL "nomes")
    if(DEFINED fixo_${ibge})
      set(texto "${fixo_${ibge}}")
    else()
      if(NOT DEFINED kUF_${coduf})
        message(FATAL_ERROR "${CSV}: unknown state code ${coduf}")
      endif()
      nome_legado("${nome}" ${kUF_${coduf}} texto)
    endif()
    list(APPEND linhas_saida "${k}|  {${ibge}, \"${texto}\"},")
  else()
    if(DEFINED dono_${codigo})
      message(FATAL_ERROR "${CSV}: code ${codigo} of ${ibge} already belongs to ${dono_${codigo}}")
    endif()
    set(dono_${codigo} ${ibge})
    list(APPEND linhas_saida "${k}|  {${ibge}, ${codigo}},")
  endif()
  math(EXPR total "${total} + 1")
endforeach()

if(TABELA STREQUAL "nomes")
  # The older component's own codes below the first state.
  foreach(c 25300 28800 33800 530020)
    chave(${c} k)
    list(APPEND linhas_saida "${k}|  {${c}, \"${fixo_${c}}\"},")
    math(EXPR total "${total} + 1")
  endforeach()
  math(EXPR esperado "${esperado} + 4")
endif()
if(NOT total EQUAL esperado)
  message(FATAL_ERROR "${CSV}: the ${TABELA} table has ${total} rows, ${esperado} expected")
endif()

list(SORT linhas_saida)
set(corpo "")
foreach(l IN LISTS linhas_saida)
  string(FIND "${l}" "|" barra)
  math(EXPR inicio "${barra} + 1")
  string(SUBSTRING "${l}" ${inicio} -1 l)
  string(APPEND corpo "${l}\n")
endforeach()

# The inverse index over the codes 0..9997, ten to a line.
set(indice "")
if(NOT TABELA STREQUAL "nomes")
  foreach(i RANGE 0 9997)
    if(DEFINED dono_${i})
      string(APPEND indice "${dono_${i}},")
    else()
      string(APPEND indice "-1,")
    endif()
    math(EXPR r "(${i} + 1) % 10")
    if(r EQUAL 0)
      string(APPEND indice "\n")
    endif()
  endforeach()
  string(APPEND indice "\n")
endif()

get_filename_component(fonte "${CSV}" NAME)
set(cabeca "// Generated by gerar_tabelas_municipio.cmake from ${fonte}; do not edit.\n")
if(TABELA STREQUAL "tom")
  set(texto "${cabeca}#include \"fiscal/nfse/codigos_municipio_tom_internal.h\"\n\nnamespace nfse::detail {\n\nconst TParTOM kParesTOM[] = {\n${corpo}};\nconst int kQuantidadeParesTOM = ${total};\n\nconst int32_t kIBGEPorTOM[kChavesTOM] = {\n${indice}};\n\n}  // namespace nfse::detail\n")
elseif(TABELA STREQUAL "siafi")
  set(texto "${cabeca}#include \"fiscal/nfse_legacy/codigos_municipio_internal.h\"\n\nnamespace nfse_legacy::detail {\n\nconst TParSIAFI kParesSIAFI[] = {\n${corpo}};\nconst int kQuantidadeParesSIAFI = ${total};\n\nconst int32_t kIBGEPorSIAFI[kChavesSIAFI] = {\n${indice}};\n\n}  // namespace nfse_legacy::detail\n")
else()
  set(texto "${cabeca}#include \"fiscal/nfse_legacy/codigos_municipio_internal.h\"\n\nnamespace nfse_legacy::detail {\n\nconst TNomeIBGE kNomesIBGE[] = {\n${corpo}};\nconst int kQuantidadeNomesIBGE = ${total};\n\n}  // namespace nfse_legacy::detail\n")
endif()
# Written only when it changed, so that an unchanged table is not compiled again.
file(CONFIGURE OUTPUT "${OUT}" CONTENT "${texto}" @ONLY)
