# qv_tabela_municipios(<target> <tom|nomes|siafi> <file name>)
#   Generates one municipality code table from municipios_siafi.csv beside this file (see
#   gerar_tabelas_municipio.cmake) into the build folder and compiles it into <target>.
#   Included by the NFS-e component and by the older NFS-e component.
set(QV_MUNICIPIOS_DIR ${CMAKE_CURRENT_LIST_DIR})

function(qv_tabela_municipios target tabela nome)
  set(csv ${QV_MUNICIPIOS_DIR}/municipios_siafi.csv)
  set(script ${QV_MUNICIPIOS_DIR}/gerar_tabelas_municipio.cmake)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/gerado/${nome})
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DCSV=${csv} -DTABELA=${tabela} -DOUT=${out} -P ${script}
    DEPENDS ${csv} ${script} ${QV_MUNICIPIOS_DIR}/municipios_csv.cmake
    COMMENT "Generating the ${tabela} municipality table")
  target_sources(${target} PRIVATE ${out})
endfunction()
