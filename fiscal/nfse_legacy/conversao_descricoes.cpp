// The human-readable texts of conversao.h: the services list and the printed forms' texts.
#include <algorithm>
#include <cctype>
#include <string_view>

#include "fiscal/nfse_legacy/conversao.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"

namespace nfse_legacy {

namespace {

struct TItemServico {
  int codigo;  // item x 100 + subitem
  std::string_view descricao;
};

// The list annexed to Lei Complementar 116/2003 with the wording of Lei Complementar
// 157/2016, in ascending order of key, and four keys of the component's own (1520, 2798,
// 4030, 6491) that keep their accents.
constexpr TItemServico kItensServico[] = {
    {101, "Analise e desenvolvimento de sistemas."},
    {102, "Programacao."},
    {103, "Processamento, armazenamento ou hospedagem de dados, textos, imagens, videos, paginas "
          "eletronicas, aplicativos e sistemas de informacao, entre outros formatos, e congeneres."},
    {104, "Elaboracao de programas de computadores, inclusive de jogos eletronicos, "
          "independentemente da arquitetura construtiva da maquina em que o programa sera "
          "executado, incluindo tablets, smartphones e congeneres."},
    {105, "Licenciamento ou cessao de direito de uso de programas de computacao."},
    {106, "Assessoria e consultoria em informatica."},
    {107, "Suporte tecnico em informatica, inclusive instalacao, configuracao e manutencao de "
          "programas de computacao e bancos de dados."},
    {108, "Planejamento, confeccao, manutencao e atualizacao de paginas eletronicas."},
    {109, "Disponibilizacao, sem cessao definitiva, de conteudos de audio, video, imagem e texto "
          "por meio da internet, respeitada a imunidade de livros, jornais e periodicos (exceto a "
          "distribuicao de conteudos pelas prestadoras de Servico de Acesso Condicionado, de que "
          "trata a Lei no 12.485, de 12 de setembro de 2011, sujeita ao ICMS)."},
    {201, "Servicos de pesquisas e desenvolvimento de qualquer natureza."},
    {301, "(VETADO)"},
    {302, "Cessao de direito de uso de marcas e de sinais de propaganda."},
    {303, "Exploracao de saloes de festas, centro de convencoes, escritorios virtuais, stands, "
          "quadras esportivas, estadios, ginasios, auditorios, casas de espetaculos, parques de "
          "diversoes, canchas e congeneres, para realizacao de eventos ou negocios de qualquer "
          "natureza."},
    {304, "Locacao, sublocacao, arrendamento, direito de passagem ou permissao de uso, "
          "compartilhado ou nao, de ferrovia, rodovia, postes, cabos, dutos e condutos de "
          "qualquer natureza."},
    {305, "Cessao de andaimes, palcos, coberturas e outras estruturas de uso temporario."},
    {401, "Medicina e biomedicina."},
    {402, "Analises clinicas, patologia, eletricidade medica, radioterapia, quimioterapia, "
          "ultra-sonografia, ressonancia magnetica, radiologia, tomografia e congeneres."},
    {403, "Hospitais, clinicas, laboratorios, sanatorios, manicomios, casas de saude, "
          "prontos-socorros, ambulatorios e congeneres."},
    {404, "Instrumentacao cirurgica."},
    {405, "Acupuntura."},
    {406, "Enfermagem, inclusive servicos auxiliares."},
    {407, "Servicos farmaceuticos."},
    {408, "Terapia ocupacional, fisioterapia e fonoaudiologia."},
    {409, "Terapias de qualquer especie destinadas ao tratamento fisico, organico e mental."},
    {410, "Nutricao."},
    {411, "Obstetricia."},
    {412, "Odontologia."},
    {413, "Ortoptica."},
    {414, "Proteses sob encomenda."},
    {415, "Psicanalise."},
    {416, "Psicologia."},
    {417, "Casas de repouso e de recuperacao, creches, asilos e congeneres."},
    {418, "Inseminacao artificial, fertilizacao in vitro e congeneres."},
    {419, "Bancos de sangue, leite, pele, olhos, ovulos, semen e congeneres."},
    {420, "Coleta de sangue, leite, tecidos, semen, orgaos e materiais biologicos de qualquer "
          "especie."},
    {421, "Unidade de atendimento, assistencia ou tratamento movel e congeneres."},
    {422, "Planos de medicina de grupo ou individual e convenios para prestacao de assistencia "
          "medica, hospitalar, odontologica e congeneres."},
    {423, "Outros planos de saude que se cumpram atraves de servicos de terceiros contratados, "
          "credenciados, cooperados ou apenas pagos pelo operador do plano mediante indicacao do "
          "beneficiario."},
    {501, "Medicina veterinaria e zootecnia."},
    {502, "Hospitais, clinicas, ambulatorios, prontos-socorros e congeneres, na area veterinaria."},
    {503, "Laboratorios de analise na area veterinaria."},
    {504, "Inseminacao artificial, fertilizacao in vitro e congeneres."},
    {505, "Bancos de sangue e de orgaos e congeneres."},
    {506, "Coleta de sangue, leite, tecidos, semen, orgaos e materiais biologicos de qualquer "
          "especie."},
    {507, "Unidade de atendimento, assistencia ou tratamento movel e congeneres."},
    {508, "Guarda, tratamento, amestramento, embelezamento, alojamento e congeneres."},
    {509, "Planos de atendimento e assistencia medico-veterinaria."},
    {601, "Barbearia, cabeleireiros, manicuros, pedicuros e congeneres."},
    {602, "Esteticistas, tratamento de pele, depilacao e congeneres."},
    {603, "Banhos, duchas, sauna, massagens e congeneres."},
    {604, "Ginastica, danca, esportes, natacao, artes marciais e demais atividades fisicas."},
    {605, "Centros de emagrecimento, spa e congeneres."},
    {606, "Aplicacao de tatuagens, piercings e congeneres."},
    {701, "Engenharia, agronomia, agrimensura, arquitetura, geologia, urbanismo, paisagismo e "
          "congeneres."},
    {702, "Execucao, por administracao, empreitada ou subempreitada, de obras de construcao "
          "civil, hidraulica ou eletrica e de outras obras semelhantes, inclusive sondagem, "
          "perfuracao de pocos, escavacao, drenagem e irrigacao, terraplanagem, pavimentacao, "
          "concretagem e a instalacao e montagem de produtos, pecas e equipamentos (exceto o "
          "fornecimento de mercadorias produzidas pelo prestador de servicos fora do local da "
          "prestacao dos servicos, que fica sujeito ao ICMS)."},
    {703, "Elaboracao de planos diretores, estudos de viabilidade, estudos organizacionais e "
          "outros, relacionados com obras e servicos de engenharia; elaboracao de anteprojetos, "
          "projetos basicos e projetos executivos para trabalhos de engenharia."},
    {704, "Demolicao."},
    {705, "Reparacao, conservacao e reforma de edificios, estradas, pontes, portos e congeneres "
          "(exceto o fornecimento de mercadorias produzidas pelo prestador dos servicos, fora do "
          "local da prestacao dos servicos, que fica sujeito ao ICMS)."},
    {706, "Colocacao e instalacao de tapetes, carpetes, assoalhos, cortinas, revestimentos de "
          "parede, vidros, divisorias, placas de gesso e congeneres, com material fornecido pelo "
          "tomador do servico."},
    {707, "Recuperacao, raspagem, polimento e lustracao de pisos e congeneres."},
    {708, "Calafetacao."},
    {709, "Varricao, coleta, remocao, incineracao, tratamento, reciclagem, separacao e destinacao "
          "final de lixo, rejeitos e outros residuos Quaisquer. a) reciclagem b) demais casos."},
    {710, "Limpeza, manutencao e conservacao de vias e logradouros publicos, imoveis, chamines, "
          "piscinas, parques, jardins e congeneres."},
    {711, "Decoracao e jardinagem, inclusive corte e poda de arvores."},
    {712, "Controle e tratamento de efluentes de qualquer natureza e de agentes fisicos, "
          "quimicos e biologicos."},
    {713, "Dedetizacao, desinfeccao, desinsetizacao, imunizacao, higienizacao, desratizacao, "
          "pulverizacao e congeneres."},
    {714, "(VETADO)"},
    {715, "(VETADO)"},
    {716, "Florestamento, reflorestamento, semeadura, adubacao, reparacao de solo, plantio, "
          "silagem, colheita, corte e descascamento de arvores, silvicultura, exploracao "
          "florestal e dos servicos congeneres indissociaveis da formacao, manutencao e colheita "
          "de florestas, para quaisquer fins e por quaisquer meios."},
    {717, "Escoramento, contencao de encostas e servicos congeneres."},
    {718, "Limpeza e dragagem de rios, portos, canais, baias, lagos, lagoas, represas, acudes e "
          "congeneres."},
    {719, "Acompanhamento e fiscalizacao da execucao de obras de engenharia, arquitetura e "
          "urbanismo."},
    {720, "Aerofotogrametria (inclusive interpretacao), cartografia, mapeamento, levantamentos "
          "topograficos, batimetricos, geograficos, geodesicos, geologicos, geofisicos e "
          "congeneres."},
    {721, "Pesquisa, perfuracao, cimentacao, mergulho, perfilagem, concretacao, testemunhagem, "
          "pescaria, estimulacao e outros servicos relacionados com a exploracao e explotacao de "
          "petroleo, gas natural e de outros recursos minerais."},
    {722, "Nucleacao e bombardeamento de nuvens e congeneres."},
    {801, "Ensino regular pre-escolar, fundamental, medio e superior."},
    {802, "Instrucao, treinamento, orientacao pedagogica e educacional, avaliacao de "
          "conhecimentos de qualquer natureza."},
    {901, "Hospedagem de qualquer natureza em hoteis, apart-service condominiais, flat, "
          "apart-hoteis, hoteis residencia, residence-service, suite service, hotelaria "
          "maritima, moteis, pensoes e congeneres; ocupacao por temporada com fornecimento de "
          "servico (o valor da alimentacao e gorjeta, quando incluido no preco da diaria, fica "
          "sujeito ao Imposto Sobre Servicos)."},
    {902, "Agenciamento, organizacao, promocao, intermediacao e execucao de programas de "
          "turismo, passeios, viagens, excursoes, hospedagens e congeneres."},
    {903, "Guias de turismo."},
    {1001, "Agenciamento, corretagem ou intermediacao de cambio, de seguros, de cartoes de "
           "credito, de planos de saude e de planos de previdencia privada."},
    {1002, "Agenciamento, corretagem ou intermediacao de titulos em geral, valores mobiliarios e "
           "contratos quaisquer."},
    {1003, "Agenciamento, corretagem ou intermediacao de direitos de propriedade industrial, "
           "artistica ou literaria."},
    {1004, "Agenciamento, corretagem ou intermediacao de contratos de arrendamento mercantil "
           "(leasing), de franquia (franchising) e de faturizacao (factoring)."},
    {1005, "Agenciamento, corretagem ou intermediacao de bens moveis ou imoveis, nao abrangidos "
           "em outros itens ou subitens, inclusive aqueles realizados no ambito de Bolsas de "
           "Mercadorias e Futuros, por quaisquer meios."},
    {1006, "Agenciamento maritimo."},
    {1007, "Agenciamento de noticias."},
    {1008, "Agenciamento de publicidade e propaganda, inclusive o agenciamento de veiculacao por "
           "quaisquer meios."},
    {1009, "Representacao de qualquer natureza, inclusive comercial."},
    {1010, "Distribuicao de bens de terceiros."},
    {1101, "Guarda e estacionamento de veiculos terrestres automotores, de aeronaves e de "
           "embarcacoes."},
    {1102, "Vigilancia, seguranca ou monitoramento de bens, pessoas e semoventes"},
    {1103, "Escolta, inclusive de veiculos e cargas."},
    {1104, "Armazenamento, deposito, carga, descarga, arrumacao e guarda de bens de qualquer "
           "especie."},
    {1201, "Espetaculos teatrais."},
    {1202, "Exibicoes cinematograficas."},
    {1203, "Espetaculos circenses."},
    {1204, "Programas de auditorio."},
    {1205, "Parques de diversoes, centros de lazer e congeneres."},
    {1206, "Boates, taxi-dancing e congeneres."},
    {1207, "Shows, ballet, dancas, desfiles, bailes, operas, concertos, recitais, festivais e "
           "congeneres."},
    {1208, "Feiras, exposicoes, congressos e congeneres."},
    {1209, "Bilhares, boliches e diversoes eletronicas ou nao."},
    {1210, "Corridas e competicoes de animais."},
    {1211, "Competicoes esportivas ou de destreza fisica ou intelectual, com ou sem a "
           "participacao do espectador."},
    {1212, "Execucao de musica."},
    {1213, "Producao, mediante ou sem encomenda previa, de eventos, espetaculos, entrevistas, "
           "shows, ballet, dancas, desfiles, bailes, teatros, operas, concertos, recitais, "
           "festivais e congeneres."},
    {1214, "Fornecimento de musica para ambientes fechados ou nao, mediante transmissao por "
           "qualquer processo."},
    {1215, "Desfiles de blocos carnavalescos ou folcloricos, trios eletricos e congeneres."},
    {1216, "Exibicao de filmes, entrevistas, musicais, espetaculos, shows, concertos, desfiles, "
           "operas, competicoes esportivas, de destreza intelectual ou congeneres."},
    {1217, "Recreacao e animacao, inclusive em festas e eventos de qualquer natureza."},
    {1301, "(VETADO)"},
    {1302, "Fonografia ou gravacao de sons, inclusive trucagem, dublagem, mixagem e congeneres."},
    {1303, "Fotografia e cinematografia, inclusive revelacao, ampliacao, copia, reproducao, "
           "trucagem e congeneres."},
    {1304, "Reprografia, microfilmagem e digitalizacao."},
    {1305, "Composicao grafica, inclusive confeccao de impressos graficos, fotocomposicao, "
           "clicheria, zincografia, litografia e fotolitografia, exceto se destinados a "
           "posterior operacao de comercializacao ou industrializacao, ainda que incorporados, "
           "de qualquer forma, a outra mercadoria que deva ser objeto de posterior circulacao, "
           "tais como bulas, rotulos, etiquetas, caixas, cartuchos, embalagens e manuais "
           "tecnicos e de instrucao, quando ficarao sujeitos ao ICMS."},
    {1401, "Lubrificacao, limpeza, lustracao, revisao, carga e recarga, conserto, restauracao, "
           "blindagem, manutencao e conservacao de maquinas, veiculos, aparelhos, equipamentos, "
           "motores, elevadores ou de qualquer objeto (exceto pecas e partes empregadas, que "
           "ficam sujeitas ao ICMS)."},
    {1402, "Assistencia tecnica."},
    {1403, "Recondicionamento de motores (exceto pecas e partes empregadas, que ficam sujeitas ao "
           "ICMS)."},
    {1404, "Recauchutagem ou regeneracao de pneus."},
    {1405, "Restauracao, recondicionamento, acondicionamento, pintura, beneficiamento, lavagem, "
           "secagem, tingimento, galvanoplastia, anodizacao, corte, recorte, plastificacao, "
           "costura, acabamento, polimento e congeneres de objetos quaisquer."},
    {1406, "Instalacao e montagem de aparelhos, maquinas e equipamentos, inclusive montagem "
           "industrial, prestados ao usuario final, exclusivamente com material por ele "
           "fornecido."},
    {1407, "Colocacao de molduras e congeneres."},
    {1408, "Encadernacao, gravacao e douracao de livros, revistas e congeneres."},
    {1409, "Alfaiataria e costura, quando o material for fornecido pelo usuario final, exceto "
           "aviamento."},
    {1410, "Tinturaria e lavanderia."},
    {1411, "Tapecaria e reforma de estofamentos em geral."},
    {1412, "Funilaria e lanternagem."},
    {1413, "Carpintaria e serralheria."},
    {1414, "Guincho intramunicipal, guindaste e icamento."},
    {1501, "Administracao de fundos quaisquer, de consorcio, de cartao de credito ou debito e "
           "congeneres, de carteira de clientes, de cheques pre-datados e congeneres."},
    {1502, "Abertura de contas em geral, inclusive conta-corrente, conta de investimentos e "
           "aplicacao e caderneta de poupanca, no Pais e no exterior, bem como a manutencao das "
           "referidas contas ativas e inativas."},
    {1503, "Locacao e manutencao de cofres particulares, de terminais eletronicos, de terminais "
           "de atendimento e de bens e equipamentos em geral."},
    {1504, "Fornecimento ou emissao de atestados em geral, inclusive atestado de idoneidade, "
           "atestado de capacidade financeira e congeneres."},
    {1505, "Cadastro, elaboracao de ficha cadastral, renovacao cadastral e congeneres, inclusao "
           "ou exclusao no Cadastro de Emitentes de Cheques sem Fundos - CCF ou em quaisquer "
           "outros bancos cadastrais."},
    {1506, "Emissao, reemissao e fornecimento de avisos, comprovantes e documentos em geral; "
           "abono de firmas; coleta e entrega de documentos, bens e valores; comunicacao com "
           "outra agencia ou com a administracao central; licenciamento eletronico de veiculos; "
           "transferencia de veiculos; agenciamento fiduciario ou depositario; devolucao de bens "
           "em custodia."},
    {1507, "Acesso, movimentacao, atendimento e consulta a contas em geral, por qualquer meio ou "
           "processo, inclusive por telefone, fac-simile, internet e telex, acesso a terminais de "
           "atendimento, inclusive vinte e quatro horas; acesso a outro banco e a rede "
           "compartilhada; fornecimento de saldo, extrato e demais informacoes relativas a "
           "contas em geral, por qualquer meio ou processo."},
    {1508, "Emissao, reemissao, alteracao, cessao, substituicao, cancelamento e registro de "
           "contrato de credito; estudo, analise e avaliacao de operacoes de credito; emissao, "
           "concessao, alteracao ou contratacao de aval, fianca, anuencia e congeneres; servicos "
           "relativos a abertura de credito, para quaisquer fins."},
    {1509, "Arrendamento mercantil (leasing) de quaisquer bens, inclusive cessao de direitos e "
           "obrigacoes, substituicao de garantia, alteracao, cancelamento e registro de "
           "contrato, e demais servicos relacionados ao arrendamento mercantil (leasing)."},
    {1510, "Servicos relacionados a cobrancas, recebimentos ou pagamentos em geral, de titulos "
           "quaisquer, de contas ou carnes, de cambio, de tributos e por conta de terceiros, "
           "inclusive os efetuados por meio eletronico, automatico ou por maquinas de "
           "atendimento; fornecimento de posicao de cobranca, recebimento ou pagamento; emissao "
           "de carnes, fichas de compensacao, impressos e documentos em geral."},
    {1511, "Devolucao de titulos, protesto de titulos, sustacao de protesto, manutencao de "
           "titulos, reapresentacao de titulos, e demais servicos a eles relacionados."},
    {1512, "Custodia em geral, inclusive de titulos e valores mobiliarios."},
    {1513, "Servicos relacionados a operacoes de cambio em geral, edicao, alteracao, "
           "prorrogacao, cancelamento e baixa de contrato de cambio; emissao de registro de "
           "exportacao ou de credito; cobranca ou deposito no exterior; emissao, fornecimento e "
           "cancelamento de cheques de viagem; fornecimento, transferencia, cancelamento e "
           "demais servicos relativos a carta de credito de importacao, exportacao e garantias "
           "recebidas; envio e recebimento de mensagens em geral relacionadas a operacoes de "
           "cambio."},
    {1514, "Fornecimento, emissao, reemissao, renovacao e manutencao de cartao magnetico, cartao "
           "de credito, cartao de debito, cartao salario e congeneres."},
    {1515, "Compensacao de cheques e titulos quaisquer; servicos relacionados a deposito, "
           "inclusive deposito identificado, a saque de contas quaisquer, por qualquer meio ou "
           "processo, inclusive em terminais eletronicos e de atendimento."},
    {1516, "Emissao, reemissao, liquidacao, alteracao, cancelamento e baixa de ordens de "
           "pagamento, ordens de credito e similares, por qualquer meio ou processo; servicos "
           "relacionados a transferencia de valores, dados, fundos, pagamentos e similares, "
           "inclusive entre contas em geral."},
    {1517, "Emissao, fornecimento, devolucao, sustacao, cancelamento e oposicao de cheques "
           "quaisquer, avulso ou por talao."},
    {1518, "Servicos relacionados a credito imobiliario, avaliacao e vistoria de imovel ou obra, "
           "analise tecnica e juridica, emissao, reemissao, alteracao, transferencia e "
           "renegociacao de contrato, emissao e reemissao do termo de quitacao e demais servicos "
           "relacionados a credito imobiliario."},
    {1520, "Engenharia, agronomia, arquitetura, urbanismo e congêneres."},
    {1601, "Servicos de transporte coletivo municipal rodoviario, metroviario, ferroviario e "
           "aquaviario de passageiros."},
    {1602, "Outros servicos de transporte de natureza municipal."},
    {1701, "Assessoria ou consultoria de qualquer natureza, nao contida em outros itens desta "
           "lista; analise, exame, pesquisa, coleta, compilacao e fornecimento de dados e "
           "informacoes de qualquer natureza, inclusive cadastro e similares."},
    {1702, "Datilografia, digitacao, estenografia, expediente, secretaria em geral, resposta "
           "audivel, redacao, edicao, interpretacao, revisao, traducao, apoio e infra-estrutura "
           "administrativa e congeneres."},
    {1703, "Planejamento, coordenacao, programacao ou organizacao tecnica, financeira ou "
           "administrativa."},
    {1704, "Recrutamento, agenciamento, selecao e colocacao de mao-de-obra."},
    {1705, "Fornecimento de mao-de-obra, mesmo em carater temporario, inclusive de empregados ou "
           "trabalhadores, avulsos ou temporarios, contratados pelo prestador de servico."},
    {1706, "Propaganda e publicidade, inclusive promocao de vendas, planejamento de campanhas ou "
           "sistemas de publicidade, elaboracao de desenhos, textos e demais materiais "
           "publicitarios."},
    {1707, "(VETADO)"},
    {1708, "Franquia (franchising)."},
    {1709, "Pericias, laudos, exames tecnicos e analises tecnicas."},
    {1710, "Planejamento, organizacao e administracao de feiras, exposicoes, congressos e "
           "congeneres."},
    {1711, "Organizacao de festas e recepcoes; bufe (exceto o fornecimento de alimentacao e "
           "bebidas, que fica sujeito ao ICMS)."},
    {1712, "Administracao em geral, inclusive de bens e negocios de terceiros."},
    {1713, "Leilao e congeneres."},
    {1714, "Advocacia."},
    {1715, "Arbitragem de qualquer especie, inclusive juridica."},
    {1716, "Auditoria."},
    {1717, "Analise de Organizacao e Metodos."},
    {1718, "Atuaria e calculos tecnicos de qualquer natureza."},
    {1719, "Contabilidade, inclusive servicos tecnicos e auxiliares."},
    {1720, "Consultoria e assessoria economica ou financeira."},
    {1721, "Estatistica."},
    {1722, "Cobranca em geral."},
    {1723, "Assessoria, analise, avaliacao, atendimento, consulta, cadastro, selecao, "
           "gerenciamento de informacoes, administracao de contas a receber ou a pagar e em "
           "geral, relacionados a operacoes de faturizacao (factoring)."},
    {1724, "Apresentacao de palestras, conferencias, seminarios e congeneres."},
    {1725, "Insercao de textos, desenhos e outros materiais de propaganda e publicidade, em "
           "qualquer meio (exceto em livros, jornais, periodicos e nas modalidades de servicos "
           "de radiodifusao sonora e de sons e imagens de recepcao livre e gratuita)."},
    {1801, "Servicos de regulacao de sinistros vinculados a contratos de seguros; inspecao e "
           "avaliacao de riscos para cobertura de contratos de seguros; prevencao e gerencia de "
           "riscos seguraveis e congeneres."},
    {1901, "Servicos de distribuicao e venda de bilhetes e demais produtos de loteria, bingos, "
           "cartoes, pules ou cupons de apostas, sorteios, premios, inclusive os decorrentes de "
           "titulos de capitalizacao e congeneres."},
    {2001, "Servicos portuarios, ferroportuarios, utilizacao de porto, movimentacao de "
           "passageiros, reboque de embarcacoes, rebocador escoteiro, atracacao, desatracacao, "
           "servicos de praticagem, capatazia, armazenagem de qualquer natureza, servicos "
           "acessorios, movimentacao de mercadorias, servicos de apoio maritimo, de "
           "movimentacao ao largo, servicos de armadores, estiva, conferencia, logistica e "
           "congeneres."},
    {2002, "Servicos aeroportuarios, utilizacao de aeroporto, movimentacao de passageiros, "
           "armazenagem de qualquer natureza, capatazia, movimentacao de aeronaves, servicos de "
           "apoio aeroportuarios, servicos acessorios, movimentacao de mercadorias, logistica e "
           "congeneres."},
    {2003, "Servicos de terminais rodoviarios, ferroviarios, metroviarios, movimentacao de "
           "passageiros, mercadorias, inclusive suas operacoes, logistica e congeneres."},
    {2101, "Servicos de registros publicos, cartorarios e notariais."},
    {2201, "Servicos de exploracao de rodovia mediante cobranca de preco ou pedagio dos "
           "usuarios, envolvendo execucao de servicos de conservacao, manutencao, melhoramentos "
           "para adequacao de capacidade e seguranca de transito, operacao, monitoracao, "
           "assistencia aos usuarios e outros servicos definidos em contratos, atos de concessao "
           "ou de permissao ou em normas oficiais."},
    {2301, "Servicos de programacao e comunicacao visual, desenho industrial e congeneres."},
    {2401, "Servicos de chaveiros, confeccao de carimbos, placas, sinalizacao visual, banners, "
           "adesivos e congeneres."},
    {2501, "Funerais, inclusive fornecimento de caixao, urna ou esquifes; aluguel de capela; "
           "transporte do corpo cadaverico; fornecimento de flores, coroas e outros paramentos; "
           "desembaraco de certidao de obito; fornecimento de veu, essa e outros adornos; "
           "embalsamento, embelezamento, conservacao ou restauracao de cadaveres."},
    {2502, "Translado intramunicipal e cremacao de corpos e partes de corpos cadavericos."},
    {2503, "Planos ou convenio funerarios."},
    {2504, "Manutencao e conservacao de jazigos e cemiterios."},
    {2505, "Cessao de uso de espacos em cemiterios para sepultamento."},
    {2601, "Servicos de coleta, remessa ou entrega de correspondencias, documentos, objetos, "
           "bens ou valores, inclusive pelos correios e suas agencias franqueadas; courrier e "
           "congeneres."},
    {2701, "Servicos de assistencia social."},
    {2798, "Licenciamento ou cessão de direito de uso de programas de computação, inclusive "
           "distribuição."},
    {2801, "Servicos de avaliacao de bens e servicos de qualquer natureza."},
    {2901, "Servicos de biblioteconomia."},
    {3001, "Servicos de biologia, biotecnologia e quimica."},
    {3101, "Servicos tecnicos em edificacoes, eletronica, eletrotecnica, mecanica, "
           "telecomunicacoes e congeneres."},
    {3201, "Servicos de desenhos tecnicos."},
    {3301, "Servicos de desembaraco aduaneiro, comissarios, despachantes e congeneres."},
    {3401, "Servicos de investigacoes particulares, detetives e congeneres."},
    {3501, "Servicos de reportagem, assessoria de imprensa, jornalismo e relacoes publicas."},
    {3601, "Servicos de meteorologia."},
    {3701, "Servicos de artistas, atletas, modelos e manequins."},
    {3801, "Servicos de museologia."},
    {3901, "Servicos de ourivesaria e lapidacao (quando o material for fornecido pelo tomador do "
           "servico)."},
    {4001, "Obras de arte sob encomenda."},
    {4030, "Medicina e biomedicina"},
    {6491, "Fornecimento de mão-de-obra, mesmo em caráter temporário, inclusive de empregados ou "
           "trabalhadores, avulsos ou temporários, contratados pelo prestador de serviço."},
};

constexpr bool EmOrdem() {
  for (std::size_t i = 1; i < std::size(kItensServico); ++i)
    if (kItensServico[i - 1].codigo >= kItensServico[i].codigo) return false;
  return true;
}
static_assert(EmOrdem(), "the lookup is a binary search");
static_assert(std::size(kItensServico) == 204 + 4);

// The rest of a line after its leading code, trimmed; "" when the line does not begin with
// the code as a whole token (so "101" never takes a line of "1101").
std::string RestoDaLinha(const std::string& linha, const std::string& codigo) {
  std::size_t inicio = 0;
  while (inicio < linha.size() && static_cast<unsigned char>(linha[inicio]) <= ' ') ++inicio;
  if (linha.compare(inicio, codigo.size(), codigo) != 0) return "";
  const std::size_t fim = inicio + codigo.size();
  if (fim < linha.size() && std::isalnum(static_cast<unsigned char>(linha[fim]))) return "";
  std::size_t a = fim, b = linha.size();
  while (a < b && static_cast<unsigned char>(linha[a]) <= ' ') ++a;
  while (b > a && static_cast<unsigned char>(linha[b - 1]) <= ' ') --b;
  return linha.substr(a, b - a);
}

}  // namespace

std::string CodItemServicoToDescricao(const std::string& codigo) {
  // A whole decimal number only: "1.01", blanks, signs and hexadecimal find nothing.
  if (!rtl::StrIsNumber(codigo) || codigo.size() > 9) return "";
  const int chave = rtl::StrToInt(codigo);
  const auto* fim = std::end(kItensServico);
  const auto* it = std::lower_bound(std::begin(kItensServico), fim, chave,
                                    [](const TItemServico& i, int c) { return i.codigo < c; });
  return it != fim && it->codigo == chave ? std::string(it->descricao) : std::string();
}

std::string ObterDescricaoServico(const std::string& codigo, const std::string& pasta) {
  if (codigo.empty()) return "";
  const std::string arquivo =
      rtl::IncludeTrailingPathDelimiter(pasta.empty() ? rtl::ProgramPath() : pasta) +
      "TabServicos.txt";
  if (!rtl::FileExists(arquivo)) return "";
  rtl::TStringList linhas;
  linhas.SetText(rtl::DecodeAnsiFallback(rtl::ReadFileBytes(arquivo)));
  for (const std::string& linha : linhas) {
    std::string resto = RestoDaLinha(linha, codigo);
    if (!resto.empty()) return resto;
  }
  return "";
}

// --- Display texts -------------------------------------------------------------------------

std::string NaturezaOperacaoDescricao(TnfseNaturezaOperacao t, TnfseProvedor provedor) {
  switch (t) {
    case no1: return "1 - Tributação no município";
    case no2: return "2 - Tributação fora do município";
    case no3: return "3 - Isenção";
    case no4: return "4 - Imune";
    case no5: return "5 - Exigibilidade susp. por decisão judicial";
    case no6: return "6 - Exigibilidade susp. por proced. adm.";
    case no51: return "5.1 - Tributacao No Municipio com retenção de ISS";
    case no52: return "9 - Tributacao No Municipio Sem Retenção de ISS";
    case no58: return "5.8 - Não tributável";
    case no59: return "7 - Simples Nacional (Dentro Estado)";
    case no61: return "6.1 - Tributacao No Municipio Com Retenção de ISS";
    case no62: return "6.2 - Tributacao No Municipio Sem Retenção de ISS";
    case no63:
      return provedor == proThema ? "6.3 - Tributação fora do municipio sem retenção de ISS"
                                  : "6.3 - Tributação fora do municipio com retenção de ISS";
    case no64:
      return provedor == proThema ? "6.4 - Tributacao fora do municipio com retenção de ISS"
                                  : "6.4 - Tributacao fora do municipio sem retenção de ISS";
    case no68: return "6.8 - Não tributável";
    case no69: return "8 - Simples Nacional (Fora Estado)";
    case no78: return "7.8 - Não tributável";
    case no79: return "7.9 - Imposto recolhido pelo regime único de arrecadação";
    case no101: return "101 - ISS devido no município";
    case no103: return "103 - ISENTO";
    case no106: return "106 - ISS FIXO";
    case no107: return "107 - ISS devido para o Municipio (Simples Nacional)";
    case no108: return "108 - ISS devido para outro Muinicipio (Simples Nacional)";
    case no110: return "110 - ISS retido pelo tomador devido para outros municipios (Simples Nacional)";
    case no111: return "111 - ISS RECOLHIDO NO PROJETO";
    case no112: return "112 - ISS NÃO TRIBUTÁVEL";
    case no113: return "113 - Nota Eletronica Avulsa";
    case no114: return "104 - ISS devido para origem prestado outro Município";
    case no115: return "115 - ISS devido para municipio, prestado em outro municipio";
    case no121: return "121 - ISS Fixo (Sociedade de Profissionais)";
    case no201: return "201 - ISS retido pelo tomador ou intermediário do serviço";
    case no301: return "301 - Operação imune, isenta ou não tributada";
    case no501: return "501 - ISS devido no município (Simples Nacional)";
    case no511:
      return provedor == proPublica
                 ? "511 - ISS devido para outro município (Simples Nacional)"
                 : "511 - Prestação de serviço no município - iss mensal sem retenção na fonte";
    case no512: return "512 - Prestação de serviço no município - iss mensal com retenção na fonte";
    case no515: return "515 - Prestação de serviço iss distribuido por rateio com retenção na fonte";
    case no521: return "521 - Construção civil - no município - iss mensal sem retenção na fonte";
    case no522: return "522 - Construção civil - no município - iss mensal com retenção na fonte";
    case no539: return "539 - Prestacao de serviço - recolhimento antecipado";
    case no541: return "541 - MEI (Simples Nacional)";
    case no549: return "549 - Prestacao de serviço - isento ou imune - nao tributavel";
    case no601: return "601 - ISS retido pelo tomador ou intermediário do serviço (Simples Nacional)";
    case no611: return "611 - Prestação de serviço em outro município - iss mensal sem retenção na fonte";
    case no612: return "612 - Prestação de serviço em outro município - iss mensal com retenção na fonte";
    case no613: return "613 - Prestação de serviço em outro município - iss mensal devido no local da prestaçâo";
    case no615: return "615 - Prestação de serviço em outro município - devido em outro município - semretenção na fonte";
    case no621: return "621 - Construção civil - outro município - iss mensal sem retenção na fonte";
    case no622: return "622 - Construção civil - em outro município - iss mensal com retenção na fonte";
    case no701: return "701 - Operação imune, isenta ou não tributada (Simples Nacional)";
    case no711: return "711 - Prestação de serviço para o exterior - iss mensal sem retenção na fonte";
    case no712: return "712 - Prestação de serviço para o exterior - iss mensal com retenção na fonte";
    case no901: return "901 - ISS retido ou sujeito à substituição tributária devido no município";
    case no902: return "902 - ISS retido ou sujeito à substituição tributária devido para outro município";
    case no911: return "911 - Prestação de serviço não enquadrada nas situações anteriores - sem retenção";
    case no912: return "912 - Prestação de serviço não enquadrada nas situações anteriores - com retenção";
    case no921: return "921 - ISS a ser recolhido pelo prestador do serviço";
    case no931: return "931 - Serviço imune, isento ou não tributado";
    case no951: return "951 - ISS retido ou sujeito à substituição tributária no município (prestador optante pelo Simples Nacional)";
    case no952: return "952 - ISS retido ou sujeito à substituição tributária, devido para outro município (prestador optante pelo Simples";
    case no971: return "971 - ISS a ser recolhido pelo prestador do serviço (prestador optante pelo Simples Nacional)";
    case no981: return "981 - Serviço imune, isento ou não tributado (prestador optante pelo Simples Nacional)";
    case no991: return "991 - Nota Fiscal de Serviços Avulsa (ISS pago antecipadamente pelo prestador)";
    default: return "";
  }
}

std::string RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao t) {
  switch (t) {
    case retNenhum: return "0 - Nenhum";
    case retMicroempresaMunicipal: return "1 - Microempresa municipal";
    case retEstimativa: return "2 - Estimativa";
    case retSociedadeProfissionais: return "3 - Sociedade de profissionais";
    case retCooperativa: return "4 - Cooperativa";
    case retMicroempresarioIndividual: return "5 - Microempresário Individual (MEI)";
    case retMicroempresarioEmpresaPP:
      return "6 - Microempresário e Empresa de Pequeno Porte (ME EPP)";
    case retLucroReal: return "7 - Lucro Real";
    case retLucroPresumido: return "8 - Lucro Presumido";
    case retSimplesNacional: return "9 - Simples Nacional";
    case retImune: return "10 - Imune";
    case retEmpresaIndividualRELI: return "11 - Empresa Individual de Resp. Limitada (EIRELI)";
    case retEmpresaPP: return "12 - Empresa de Pequeno Porte (EPP)";
    case retMicroEmpresario: return "13 - Microempresário";
    case retOutros: return "14 - Outros/Sem Vinculo";
  }
  return "";
}

std::string ExigibilidadeISSDescricao(TnfseExigibilidadeISS t) {
  switch (t) {
    case exiExigivel: return "1 - Exigível";
    case exiNaoIncidencia: return "2 - Não Incidência";
    case exiIsencao: return "3 - Isenção";
    case exiExportacao: return "4 - Exportação";
    case exiImunidade: return "5 - Imunidade";
    case exiSuspensaDecisaoJudicial: return "6 - Suspensa Decisao Judicial";
    case exiSuspensaProcessoAdministrativo: return "7 - Suspensa Processo Administrativo";
    case exiISSFixo: return "8 - ISS Fixo";
  }
  return "";
}

std::string SituacaoTributariaDescricao(TnfseSituacaoTributaria t) {
  switch (t) {
    case stRetencao: return "1 - Sim";
    case stNormal: return "2 - Não";
    case stSubstituicao: return "3 - Substituição";
  }
  return "";
}

std::string SimNaoDescricao(TnfseSimNao t) {
  switch (t) {
    case snSim: return "Sim";
    case snNao: return "Não";
  }
  return "";
}

}  // namespace nfse_legacy
