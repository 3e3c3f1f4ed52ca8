#include "boleto/bancos/banco_sofisa.h"

#include <algorithm>
#include <array>
#include <functional>
#include <iterator>

#include "boleto/banco_class_internal.h"
#include "platform/brasil/documentos.h"
#include "boleto/boleto.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

// --- Codes ------------------------------------------------------------------------------

// One return kind: the code it is written as and described by, and its text.
struct TOcorrenciaSofisa {
  TRUViTipoOcorrencia Tipo;
  int Codigo;
  std::string_view Descricao;
};

constexpr TOcorrenciaSofisa kOcorrenciasSofisa[] = {
    {toRetornoEntradaConfirmadaNaCip, 2, "Entrada Confirmada"},
    {toRetornoRemessaRejeitada, 3, "Entrada Rejeitada"},
    {toRetornoLiquidado, 6, "Liquidação Normal"},
    {toRetornoLiquidadoEmCartorio, 8, "Liquidação em Cartório"},
    {toRetornoBaixaAutomatica, 9, "Baixa Automática"},
    {toRetornoAbatimentoConcedido, 12, "Confirma Abatimento"},
    {toRetornoAbatimentoCancelado, 13, "Abatimento Cancelado"},
    {toRetornoVencimentoAlterado, 14, "Vencimento Alterado"},
    {toRetornoBaixaRejeitada, 15, "Baixa Rejeitada"},
    {toRetornoInstrucaoRejeitada, 16, "Instrução Rejeitada"},
    {toRetornoConfInstrucaoProtesto, 19, "Confirma Recebimento de Ordem de Protesto"},
    {toRetornoConfInstrucaoSustacaoProtesto, 20, "Confirma Recebimento de Ordem de Sustação"},
    {toRetornoAlteracaoSeuNumero, 22, "Seu número alterado"},
    {toRetornoEncaminhadoACartorio, 23, "Título enviado para cartório"},
    {toRetornoRecebimentoInstrucaoNaoProtestar, 24, "Confirma recebimento de ordem de não protestar"},
    {toRetornoDebitoTarifas, 28, "Débito de Tarifas/Custas - Correspondentes"},
    {toRetornoBaixaPorProtesto, 43, "Baixado por ter sido protestado"},
};

// Santander's wording of some of the same kinds.
constexpr TOcorrenciaSofisa kDescricoesSofisaSantander[] = {
    {toRetornoRemessaRejeitada, 3, "Entrada Rejeitada - ver motivo"},
    {toRetornoBaixaRejeitada, 15, "Baixa Rejeitada - ver motivo"},
    {toRetornoInstrucaoRejeitada, 16, "Instrução Rejeitada - ver motivo"},
    {toRetornoDebitoTarifas, 28, "Débito de Tarifas/Custas – Correspondentes"},
};

const TOcorrenciaSofisa* OcorrenciaDoTipo(std::span<const TOcorrenciaSofisa> tabela, TRUViTipoOcorrencia tipo) {
  for (const TOcorrenciaSofisa& o : tabela)
    if (o.Tipo == tipo) return &o;
  return nullptr;
}

// The remittance movement codes: "not to protest" is written 10 and read back from 98; what no
// row lists registers.
constexpr TOcorrenciaBanco kMovimentosSofisa[] = {
    Ocorrencia(2, toRemessaBaixar),
    Ocorrencia(4, toRemessaConcederAbatimento),
    Ocorrencia(5, toRemessaCancelarAbatimento),
    Ocorrencia(6, toRemessaAlterarVencimento),
    Ocorrencia(9, toRemessaProtestar),
    Ocorrencia(18, toRemessaCancelarInstrucaoProtesto),
    SoEscrita(10, toRemessaNaoProtestar),
    SoLeitura(7, toRemessaAlterarControleParticipante),
    SoLeitura(8, toRemessaAlterarNumeroControle),
    SoLeitura(98, toRemessaNaoProtestar),
};
constexpr TTabelaOcorrencias kTabelaMovimentosSofisa{
    .Comum = kMovimentosSofisa,
    .TipoNaoListado = toRemessaRegistrar,
    .CodigoNaoListado = "01",
};

constexpr int kLargurasSofisa400[] = {400, 444};

constexpr TDadosBanco kDadosSofisa{
    .Nome = "Banco Sofisa",
    .Numero = 637,
    .Digito = 9,
    .TamanhoMaximoNossoNum = 10,
    .TamanhoConta = 10,
    .TamanhoCarteira = 3,
    .MovimentosLidos = &kTabelaMovimentosSofisa,
    .MovimentosEscritos = &kTabelaMovimentosSofisa,
    .Larguras400 = kLargurasSofisa400,
};

constexpr TDadosBanco kDadosSofisaSantander{
    .Nome = "Banco Sofisa",
    .Numero = 33,
    .Digito = 7,
    .NumeroCorrespondente = 637,
    .TamanhoMaximoNossoNum = 12,
    .TamanhoConta = 10,
    .TamanhoCarteira = 4,
    .MovimentosLidos = &kTabelaMovimentosSofisa,
    .MovimentosEscritos = &kTabelaMovimentosSofisa,
    .Larguras400 = kLargurasSofisa400,
};

// --- Motives: each row begins with its code and a blank ------------------------------------

constexpr std::string_view kMotivosEntradaRejeitadaSofisa[] = {
    "03 CEP inválido - Não temos cobrador - Cobrador não Localizado",
    "04 Sigla do Estado inválida",
    "05 Data de Vencimento inválida ou fora do prazo mínimo",
    "06 Código do Banco inválido",
    "08 Nome do sacado não informado",
    "10 Logradouro não informado",
    "14 Registro em duplicidade",
    "19 Data de desconto inválida ou maior que a data de vencimento",
    "20 Valor de IOF não numérico",
    "21 Movimento para título não cadastrado no sistema",
    "22 Valor de desconto + abatimento maior que o valor do título",
    "25 CNPJ ou CPF do sacado inválido (aceito com restrições)",
    "26 Espécie de documento inválida",
    "27 Data de emissão do título inválida",
    "28 Seu número não informado",
    "29 CEP é igual a espaço ou zeros; ou não numérico",
    "30 Valor do título não numérico ou inválido",
    "36 Valor de permanência (mora) não numérico",
    "37 Valor de permanência inconsistente, pois, dentro de um mês, será maior que o valor do título",
    "38 Valor de desconto/abatimento não numérico ou inválido",
    "39 Valor de abatimento não numérico",
    "42 Título já existente em nossos registros. Nosso número não aceito",
    "43 Título enviado em duplicidade nesse movimento",
    "44 Título zerado ou em branco; ou não numérico na remessa",
    "46 Título enviado fora da faixa de Nosso Número, estipulada para o cliente",
    "51 Tipo/Número de Inscrição Sacador/Avalista Inválido",
    "52 Sacador/Avalista não informado",
    "53 Prazo de vencimento do título excede ao da contratação",
    "54 Banco informado não é nosso correspondente 140-142",
    "55 Banco correspondente informado não cobra este CEP ou não possui faixas de CEP cadastradas",
    "56 Nosso número no correspondente não foi informado",
    "57 Remessa contendo duas instruções incompatíveis - não protestar e dias de protesto ou prazo para protesto "
    "inválido",
    "58 Entradas Rejeitadas - Reprovado no Represamento para Análise",
    "60 CNPJ/CPF do sacado inválido - título recusado",
    "87 Excede Prazo máximo entre emissão e vencimento",
    "AA Serviço de cobrança inválido",
    "AB Serviço de \"0\" ou \"5\" e banco cobrador <> zeros",
    "AE Título não possui abatimento",
    "AG Movto não permitido para título À Vista/Contra Apresentação",
    "AH Cancelamento de Valores Inválidos",
    "AI Nossa carteira inválida",
    "AJ Modalidade com bancos correspondentes inválida",
    "AK Título pertence a outro cliente",
    "AL Sacado impedido de entrar nesta cobrança",
    "AT Valor Pago Inválido",
    "AU Data da ocorrência inválida",
    "AV Valor da tarifa de cobrança inválida",
    "AX Título em pagamento parcial",
    "AY Título em Aberto e Vencido para acatar protestol",
    "BA Banco Correspondente Recebedor não é o Cobrador Atual",
    "BB Título deve estar em cartório para baixar",
    "BC Análise gerencial-sacado inválido p/operação crédito",
    "BD Análise gerencial-sacado inadimplente",
    "BE Análise gerencial-sacado difere do exigido",
    "BF Análise gerencial-vencto excede vencto da operação de crédito",
    "BG Análise gerencial-sacado com baixa liquidez",
    "BH Análise gerencial-sacado excede concentração",
    "CC Valor de iof incompatível com a espécie documento",
    "CD Efetivação de protesto sem agenda válida",
    "CE Título não aceito - pessoa física",
    "CF Excede prazo máximo da entrada ao vencimento",
    "CG Título não aceito - por análise gerencial",
    "CH Título em espera - em análise pelo banco",
    "CJ Análise gerencial-vencto do titulo abaixo przcurto",
    "CK Análise gerencial-vencto do titulo abaixo przlongo",
    "CS Título rejeitado pela checagem de duplicatas",
    "DA Análise gerencial - Entrada de Título Descontado com limite cancelado",
    "DB Análise gerencial - Entrada de Título Descontado com limite vencido",
    "DC Análise gerencial - cedente com limite cancelado",
    "DD Análise gerencial - cedente é sacado e teve seu limite cancelado",
    "DE Análise gerencial - apontamento no Serasa",
    "DG Endereço sacador/avalista não informado",
    "DH Cep do sacador/avalista não informado",
    "DI Cidade do sacador/avalista não informado",
    "DJ Estado do sacador/avalista inválido ou n informado",
    "DM Cliente sem Código de Flash cadastrado no cobrador",
    "DN Título Descontado com Prazo ZERO - Recusado",
    "DP Data de Referência menor que a Data de Emissão do Título",
    "DT Nosso Número do Correspondente não deve ser informado",
    "EB HSBC não aceita endereço de sacado com mais de 38 caracteres",
    "G1 Endereço do sacador incompleto (lei 12.039)",
    "G2 Sacador impedido de movimentar",
    "G3 Concentração de cep não permitida",
    "G4 Valor do título não permitido",
    "HA Serviço e Modalidade Incompatíveis",
    "HB Inconsistências entre Registros Título e Sacador",
    "HC Ocorrência não disponível",
    "HD Título com Aceite",
    "HF Baixa Liquidez do Sacado",
    "HG Sacado Informou que não paga Boletos",
    "HH Sacado não confirmou a Nota Fiscal",
    "HI Checagem Prévia não Efetuada",
    "HJ Sacado desconhece compra e Nota Fiscal",
    "HK Compra e Nota Fiscal canceladas pelo sacado",
    "HL Concentração além do permitido pela área de Crédito",
    "HM Vencimento acima do permitido pelo área de Crédito",
    "HN Excede o prazo limite da operação",
    "IX Título de Cartão de Crédito não aceita instruções",
    "JB Título de Cartão de Crédito inválido para o Produto",
    "JC Produto somente para Cartão de Crédito",
    "JH CB Direta com operação de Desconto Automático",
    "JI Espécie de Documento incompatível para produto de Cartão de Crédito",
};

constexpr std::string_view kMotivosBaixaRejeitadaSofisa[] = {
    "05 Solicitação de baixa para título já baixado ou liquidado",
    "06 Solicitação de baixa para título não registrado no sistema",
    "08 Solicitação de baixa para título em float",
};

constexpr std::string_view kMotivosInstrucaoRejeitadaSofisa[] = {
    "04 Data de vencimento não numérica ou inválida",
    "05 Data de Vencimento inválida ou fora do prazo mínimo",
    "14 Registro em duplicidade",
    "19 Data de desconto inválida ou maior que a data de vencimento",
    "20 Campo livre não informado",
    "21 Título não registrado no sistema",
    "22 Título baixado ou liquidado",
    "26 Espécie de documento inválida",
    "27 Instrução não aceita, por não ter sido emitida ordem de protesto ao cartório",
    "28 Título tem instrução de cartório ativa",
    "29 Título não tem instrução de carteira ativa",
    "30 Existe instrução de não protestar, ativa para o título",
    "36 Valor de permanência (mora) não numérico",
    "37 Título Descontado - Instrução não permitida para a carteira",
    "38 Valor do abatimento não numérico ou maior que a soma do valor do título + permanência + multa",
    "39 Título em cartório",
    "40 Instrução recusada - Reprovado no Represamento para Análise",
    "44 Título zerado ou em branco; ou não numérico na remessa",
    "51 Tipo/Número de Inscrição Sacador/Avalista Inválido",
    "53 Prazo de vencimento do título excede ao da contratação",
    "57 Remessa contendo duas instruções incompatíveis - não protestar e dias de protesto ou prazo para protesto "
    "inválido.",
    "AA Serviço de cobrança inválido",
    "AE Título não possui abatimento",
    "AG Movimento não permitido - Título à vista ou contra apresentação",
    "AH Cancelamento de valores inválidos",
    "AI Nossa carteira inválida",
    "AK Título pertence a outro cliente",
    "AU Data da ocorrência inválida",
    "AY Título deve estar em aberto e vencido para acatar protesto",
    "CB Título possui protesto efetivado/a efetivar hoje",
    "CT Título já baixado",
    "CW Título já transferido",
    "DO Título em Prejuízo",
    "JK Produto não permite alteração de valor de título",
    "JQ Título em Correspondente - Não alterar Valor",
    "JS Título possui Descontos/Abto/Mora/Multa",
    "JT Título possui Agenda de Protesto/Devolução",
    "99 Ocorrência desconhecida na remessa",
};

// Santander writes " – " (en dash) for " - " in these rows.
constexpr std::string_view kTravessaoEntradaSantander[] = {"03", "57", "58", "60", "CG", "CH",
                                                           "DA", "DB", "DD", "DN"};
constexpr std::string_view kTravessaoInstrucaoSantander[] = {"37", "40", "57", "AG", "JQ"};

std::span<const std::string_view> ListaMotivosSofisa(TRUViTipoOcorrencia tipo) {
  switch (tipo) {
    case toRetornoRemessaRejeitada: return kMotivosEntradaRejeitadaSofisa;
    case toRetornoBaixaRejeitada: return kMotivosBaixaRejeitadaSofisa;
    case toRetornoInstrucaoRejeitada: return kMotivosInstrucaoRejeitadaSofisa;
    default: return {};
  }
}

// The row whose code is `codigo`, or nullptr. The code is compared whole, so that "0" is not
// taken for "03".
const std::string_view* RowMotivoSofisa(std::span<const std::string_view> lista, const std::string& codigo) {
  if (codigo.empty()) return nullptr;
  for (const std::string_view& linha : lista)
    if (linha.size() > codigo.size() && linha.substr(0, codigo.size()) == codigo && linha[codigo.size()] == ' ')
      return &linha;
  return nullptr;
}

[[noreturn]] void Cnab240Sofisa(const std::string& mensagem) { throw rtl::Exception(mensagem); }

// --- Records ------------------------------------------------------------------------------

constexpr TCampoCnab kHeader400Sofisa[] = {
    {1, 11, 'X', "Identificação do registro, do arquivo e do serviço"},
    {12, 26, 'X', "Identificação do serviço"},
    {27, 46, 'X', "Código de transmissão"},
    {47, 76, 'X', "Nome da empresa"},
    {77, 79, '9', "Código do banco"},
    {80, 94, 'X', "Nome do banco"},
    {95, 100, '9', "Data de gravação"},
    {101, 394, 'X', "Brancos"},
    {395, 400, '9', "Número sequencial do registro"},
};

// The detail of the three arrangements in parts: the own-number block (63-89), the collecting
// agency (143-147) and the payer's name (235-274) are each arrangement's.
constexpr auto kDetalheSofisaInicio = std::to_array<TCampoCnab>({
    {1, 1, '9', "Identificação do registro"},
    {2, 3, '9', "Tipo de inscrição da empresa"},
    {4, 17, '9', "CNPJ/CPF da empresa"},
    {18, 37, 'X', "Código de transmissão"},
    {38, 62, 'X', "Seu número"},
});
constexpr auto kDetalheSofisaNossoNumero = std::to_array<TCampoCnab>({
    {63, 72, '9', "Nosso número"},
    {73, 73, '9', "Dígito do nosso número"},
    {74, 89, 'X', "Brancos"},
});
constexpr auto kDetalheCorrespondenteNossoNumero = std::to_array<TCampoCnab>({
    {63, 73, '9', "Zeros"},
    {74, 85, '9', "Nosso número"},
    {86, 86, '9', "Dígito do nosso número"},
    {87, 89, 'X', "Brancos"},
});
constexpr auto kDetalheSofisaMeio = std::to_array<TCampoCnab>({
    {90, 90, '9', "Código da multa"},
    {91, 103, '9', "Valor da multa"},
    {104, 105, '9', "Dias para multa"},
    {106, 107, 'X', "Brancos"},
    {108, 108, '9', "Código da carteira"},
    {109, 110, '9', "Código de ocorrência"},
    {111, 120, 'X', "Número do documento"},
    {121, 126, '9', "Data de vencimento"},
    {127, 139, '9', "Valor do título"},
    {140, 142, '9', "Código do banco"},
});
constexpr auto kDetalheSofisaAgencia = std::to_array<TCampoCnab>({
    {143, 146, '9', "Agência cobradora"},
    {147, 147, '9', "Dígito da agência cobradora"},
});
constexpr auto kDetalheCorrespondenteAgencia = std::to_array<TCampoCnab>({
    {143, 147, '9', "Agência cobradora"},
});
constexpr auto kDetalheSofisaTitulo = std::to_array<TCampoCnab>({
    {148, 149, 'B', "Espécie do título"},
    {150, 150, 'X', "Aceite"},
    {151, 156, '9', "Data de emissão"},
    {157, 158, '9', "Instrução 1"},
    {159, 160, '9', "Instrução 2"},
    {161, 173, '9', "Juros de mora por dia"},
    {174, 179, '9', "Data limite para desconto"},
    {180, 192, '9', "Valor do desconto"},
    {193, 205, '9', "Valor do IOF"},
    {206, 218, '9', "Valor do abatimento"},
    {219, 220, '9', "Tipo de inscrição do sacado"},
    {221, 234, '9', "CNPJ/CPF do sacado"},
});
constexpr auto kDetalheSofisaNome = std::to_array<TCampoCnab>({
    {235, 264, 'X', "Nome do sacado"},
    {265, 274, 'X', "Brancos"},
});
constexpr auto kDetalheSofisaEndereco = std::to_array<TCampoCnab>({
    {275, 314, 'X', "Endereço do sacado"},
    {315, 326, 'X', "Bairro do sacado"},
    {327, 334, 'X', "CEP do sacado"},
    {335, 349, 'X', "Cidade do sacado"},
    {350, 351, 'X', "UF do sacado"},
});
constexpr auto kDetalheSofisaCauda = std::to_array<TCampoCnab>({
    {382, 391, 'X', "Brancos"},
    {392, 393, '9', "Dias para protesto"},
    {394, 394, '9', "Zero"},
    {395, 400, '9', "Número sequencial do registro"},
});
constexpr auto kDetalheSofisaFim = Juntar(
    kDetalheSofisaEndereco, std::to_array<TCampoCnab>({{352, 381, 'X', "Sacador/avalista"}}), kDetalheSofisaCauda);
constexpr auto kDetalheChaveNFe = std::to_array<TCampoCnab>({{401, 444, 'X', "Chave da NF-e"}});

constexpr auto kDetalhe400Sofisa = Juntar(kDetalheSofisaInicio, kDetalheSofisaNossoNumero, kDetalheSofisaMeio,
                                          kDetalheSofisaAgencia, kDetalheSofisaTitulo, kDetalheSofisaNome,
                                          kDetalheSofisaFim);
constexpr auto kDetalhe444Sofisa = Juntar(kDetalhe400Sofisa, kDetalheChaveNFe);
constexpr auto kDetalhe400SofisaSantander =
    Juntar(kDetalheSofisaInicio, kDetalheCorrespondenteNossoNumero, kDetalheSofisaMeio, kDetalheCorrespondenteAgencia,
           kDetalheSofisaTitulo, kDetalheSofisaNome, kDetalheSofisaFim);
constexpr auto kDetalhe444SofisaSantander = Juntar(kDetalhe400SofisaSantander, kDetalheChaveNFe);

constexpr TCampoCnab kMensagem400Sofisa[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 2, '9', "Zero"},
    {3, 347, 'X', "Mensagens"},
    {348, 394, 'X', "Brancos"},
    {395, 400, '9', "Número sequencial do registro"},
};

constexpr TCampoCnab kTrailer400Sofisa[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 394, 'X', "Brancos"},
    {395, 400, '9', "Número sequencial do registro"},
};

// The key follows the 400 columns of a detail when the title has an NF-e.
constexpr TCampoCnab kCampoChaveNFeSofisa[] = {{1, 44, 'X', "Chave da NF-e"}};
const TRegistroCnab kChaveNFeSofisa{"Chave da NF-e", 44, {}, kCampoChaveNFeSofisa};

const TRegistroCnab kRegistros400Sofisa[] = {
    {"Header", 400, Marca400('0'), kHeader400Sofisa},
    {"Transação", 400, Marca400('1'), kDetalhe400Sofisa},
    {"Transação com NF-e", 444, Marca400('1'), kDetalhe444Sofisa},
    {"Mensagem", 400, Marca400('2'), kMensagem400Sofisa},
    {"Trailer", 400, Marca400('9'), kTrailer400Sofisa},
};

const TRegistroCnab kRegistros400SofisaSantander[] = {
    {"Header", 400, Marca400('0'), kHeader400Sofisa},
    {"Transação", 400, Marca400('1'), kDetalhe400SofisaSantander},
    {"Transação com NF-e", 444, Marca400('1'), kDetalhe444SofisaSantander},
    {"Mensagem", 400, Marca400('2'), kMensagem400Sofisa},
    {"Trailer", 400, Marca400('9'), kTrailer400Sofisa},
};

// Under Itaú the own number takes 13 columns after 11 zeros, and the payer's name 40; the key
// of the NF-e (or zeros) always follows.
constexpr auto kDetalheItauNossoNumero = std::to_array<TCampoCnab>({
    {63, 73, '9', "Zeros"},
    {74, 86, '9', "Nosso número"},
    {87, 89, 'X', "Brancos"},
});
constexpr auto kDetalheItauNome = std::to_array<TCampoCnab>({{235, 274, 'X', "Nome do sacado"}});
constexpr auto kDetalheItauFim =
    Juntar(kDetalheSofisaEndereco, std::to_array<TCampoCnab>({{352, 381, 'X', "Nome do sacado"}}), kDetalheSofisaCauda);
constexpr auto kDetalhe444SofisaItau =
    Juntar(kDetalheSofisaInicio, kDetalheItauNossoNumero, kDetalheSofisaMeio, kDetalheCorrespondenteAgencia,
           kDetalheSofisaTitulo, kDetalheItauNome, kDetalheItauFim, kDetalheChaveNFe);

const TRegistroCnab kRegistros400SofisaItau[] = {
    {"Header", 400, Marca400('0'), kHeader400Sofisa},
    {"Transação", 444, Marca400('1'), kDetalhe444SofisaItau},
    {"Mensagem", 400, Marca400('2'), kMensagem400Sofisa},
    {"Trailer", 400, Marca400('9'), kTrailer400Sofisa},
};

TRUViBoleto& BoletoDe(TRUViBancoClass& banco) { return banco.RUViBanco().RUViBoleto(); }

std::string Sequencia(const rtl::TStringList& remessa, int mais) { return std::to_string(remessa.Count() + mais); }

void HeaderSofisa(TRUViBancoClass& banco, rtl::TStringList& remessa) {
  const TRUViBoleto& b = BoletoDe(banco);
  const TRUViCedente& c = b.Cedente();
  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegistros400Sofisa[0], {"01REMESSA01", "COBRANCA", c.CodigoTransmissao, c.NomeCedente, "637",
                               "BANCO SOFISA SA", DataCnab(b.MomentoRemessa(), "ddmmyy"), "", "1"})));
}

void TraillerSofisa(rtl::TStringList& remessa) {
  remessa.Add(MontarRegistro(kRegistros400Sofisa[4], {"9", "", Sequencia(remessa, 1)}));
}

// The type-2 record of the title's first five message lines, 69 characters each.
void MensagemSofisa(TRUViTitulo& titulo, rtl::TStringList& remessa) {
  if (titulo.Mensagem.Count() == 0) return;
  std::string linhas;
  for (int i = 0; i < 5 && i < titulo.Mensagem.Count(); ++i) {
    const std::string l = rtl::UTF8Copy(titulo.Mensagem[i], 1, 69);
    linhas += l + std::string(static_cast<std::size_t>(69 - rtl::UTF8Length(l)), ' ');
  }
  remessa.Add(rtl::UpperCase(MontarRegistro(kRegistros400Sofisa[3], {"2", "0", linhas, "", Sequencia(remessa, 1)})));
}

// Days from the due date to `data` when it is later, in `largura` digits, else zeros.
std::string DiasAposVencimento(TRUViTitulo& titulo, rtl::TDateTime data, std::string_view campo) {
  if (data <= 0 || rtl::DateOf(data) <= rtl::DateOf(titulo.Vencimento())) return "00";
  return DiasCnab(titulo, DiasEntre(titulo.Vencimento(), data), 2, campo);
}

// The fine as a value in cents (MultaValorFixo) or a percentage of four decimals.
std::string ValorMultaSofisa(const TRUViTitulo& titulo) {
  return Centavos(titulo.MultaValorFixo ? titulo.PercentualMulta : titulo.PercentualMulta * 100);
}

std::string InscricaoSacadoSofisa(const TRUViSacado& s) {
  return s.Pessoa == pFisica ? "01" : s.Pessoa == pJuridica ? "02" : "99";
}

std::string ChaveNFe(TRUViTitulo& titulo) {
  return titulo.ListaDadosNFe.Count() > 0 ? titulo.ListaDadosNFe.Items(0).ChaveNFe : std::string();
}

// The title's carteira as these layouts work with it: the short codes stand for the
// three-digit carteiras, a copy so that printing and writing never change the title.
int CarteiraSofisa(const TRUViTitulo& titulo, bool curtaDe121) {
  const int carteira = InteiroDef(titulo.Carteira(), 0);
  switch (carteira) {
    case 1: return curtaDe121 ? 121 : carteira;
    case 4: return 101;
    case 5: return 102;
    case 6: return 201;
    default: return carteira;
  }
}

// The carteira as text: the mapped number, or the title's own when it is not a short code.
std::string TextoCarteiraSofisa(const TRUViTitulo& titulo, bool curtaDe121) {
  const int n = InteiroDef(titulo.Carteira(), 0);
  const int mapeada = CarteiraSofisa(titulo, curtaDe121);
  return mapeada == n ? rtl::Trim(titulo.Carteira()) : std::to_string(mapeada);
}

// What both CNAB 400 readers take alike; the arrangement says where they differ.
struct TLeituraSofisa {
  bool Santander;
  std::function<std::string(TRUViTipoOcorrencia, const std::string&)> Motivo;
};

constexpr std::pair<int, std::string_view> kEspeciesRetornoSofisa[] = {
    {1, "DM"}, {2, "NP"}, {3, "CH"}, {4, "LC"}, {5, "RC"}, {8, "AS"}, {12, "DS"}, {31, "CC"}, {99, "OU"},
};

void LerRetornoSofisa(TRUViBancoClass& banco, const TLinhasRetorno& retorno, const TLeituraSofisa& leitura) {
  TRUViBoleto& boleto = BoletoDe(banco);
  const std::string_view header = retorno[0];
  const int numeroArquivo = static_cast<int>(Inteiro(header, 77, 79, -1));
  if (numeroArquivo != banco.Numero() && (!leitura.Santander || numeroArquivo != banco.NumeroCorrespondente()))
    banco.RetornoDeOutroBanco();
  ExigirDetalheRetorno(boleto, retorno);
  const std::string_view primeira = retorno[1];
  const std::string nome = TextoTrim(header, 47, 76);
  const rtl::TDateTime data = Data(retorno, header, 95, 97, 99, 2);
  const std::string agencia = TextoTrim(primeira, 169, 172);
  const int64_t inscricao = Inteiro(primeira, 2, 3);
  const std::string documento = inscricao == 1 ? Texto(primeira, 7, 17) : Texto(primeira, 4, 17);
  TRUViCedente& cedente = boleto.Cedente();
  boleto.DataCreditoLanc = data;
  banco.ValidarDadosRetorno(agencia, "", false, documento);
  if (boleto.LeCedenteRetorno) {
    cedente.TipoInscricao = inscricao == 1 ? pFisica : pJuridica;
    cedente.NomeCedente = nome;
    banco.DocumentoCedenteRetorno(documento);
    cedente.SetAgencia(agencia);
    cedente.AgenciaDigito = Texto(primeira, 173, 173);
    cedente.SetConta("");
    cedente.ContaDigito.clear();
  }
  if (!leitura.Santander) boleto.NumeroArquivo = static_cast<int>(Inteiro(header, 109, 113));
  boleto.DataArquivo = data;

  boleto.ListadeBoletos().Clear();
  for (int i = 1; i < retorno.Count() - 1; ++i) {
    const std::string_view linha = retorno[i];
    if (Coluna(linha, 1, 1) != "1") continue;
    TRUViTitulo& t = boleto.CriarTituloNaLista();
    t.SeuNumero = leitura.Santander ? Texto(linha, 38, 62) : TextoTrim(linha, 38, 62);
    t.SetNossoNumero(leitura.Santander ? Texto(linha, 63, 73) : banco.DefineNossoNumeroRetorno(std::string(linha)));
    t.NossoNumeroCorrespondente = leitura.Santander ? Texto(linha, 95, 106) : Texto(linha, 95, 107);
    t.SetCarteira(Texto(linha, 108, 108));
    const int codigo = static_cast<int>(Inteiro(linha, 109, 110));
    t.OcorrenciaOriginal.Tipo = banco.CodOcorrenciaToTipo(codigo);
    t.DataOcorrencia = Data(retorno, linha, 111, 113, 115, 2);
    t.NumeroDocumento = Texto(linha, 117, 126);
    if (codigo > 0) {
      for (int coluna = 378; coluna <= 384; coluna += 2) {
        const std::string motivo(Coluna(linha, coluna, coluna + 1));
        if (motivo == "00") break;
        t.MotivoRejeicaoComando.Add(motivo);
        t.DescricaoMotivoRejeicaoComando.Add(leitura.Motivo(t.OcorrenciaOriginal.Tipo, motivo));
      }
    }
    t.SetVencimento(Data(retorno, linha, 147, 149, 151, 2));
    t.SetValorDocumento(Valor(linha, 153, 165));
    t.ValorDespesaCobranca = Valor(linha, 176, 188);
    t.ValorIOF = Valor(linha, 215, 227);
    t.ValorAbatimento = Valor(linha, 228, 240);
    t.ValorDesconto = Valor(linha, 241, 253);
    t.ValorRecebido = Valor(linha, 254, 266);
    t.ValorMoraJuros = Valor(linha, 267, 279).ToDouble();
    const int especie = static_cast<int>(Inteiro(linha, 174, 175));
    for (const auto& [n, sigla] : kEspeciesRetornoSofisa)
      if (n == especie) t.EspecieDoc = std::string(sigla);
    if (Inteiro(linha, 386, 391) != 0) t.DataCredito = Data(retorno, linha, 386, 388, 390, 2);
  }
}

}  // namespace

// --- Sofisa -------------------------------------------------------------------------------

TRUViBancoSofisa::TRUViBancoSofisa(TRUViBanco& owner) : TRUViBancoClass(owner, kDadosSofisa) {}

std::span<const TRegistroCnab> TRUViBancoSofisa::RegistrosCnab() const { return kRegistros400Sofisa; }

std::string TRUViBancoSofisa::DefineNossoNumeroRetorno(const std::string& linha) {
  const int tamanho = Boleto().LerNossoNumeroCompleto ? 11 : 10;
  return std::string(Coluna(linha, DefinePosicaoNossoNumeroRetorno(), DefinePosicaoNossoNumeroRetorno() + tamanho - 1));
}

std::string TRUViBancoSofisa::CalcularDigitoVerificador(TRUViTitulo& titulo) {
  const std::string texto =
      ZerosEsquerda(Cedente().Agencia(), 4) + TextoCarteiraSofisa(titulo, true) + titulo.NossoNumero();
  int soma = 0;
  int peso = 2;
  for (auto it = texto.rbegin(); it != texto.rend(); ++it) {
    if (*it >= '0' && *it <= '9') {
      const int produto = (*it - '0') * peso;
      soma += produto / 10 + produto % 10;
    }
    peso = peso == 2 ? 1 : 2;
  }
  const int resto = soma % 10;
  return std::to_string(resto == 0 ? 0 : 10 - resto);
}

std::string TRUViBancoSofisa::DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) {
  return ZerosEsquerda(rtl::Trim(Cedente().Agencia()), 4) + TextoCarteiraSofisa(titulo, true) +
         ZerosEsquerda(Cedente().Operacao, 7) + ZerosEsquerda(titulo.NossoNumero(), 10) +
         CalcularDigitoVerificador(titulo);
}

std::string TRUViBancoSofisa::MontarCampoNossoNumero(TRUViTitulo& titulo) {
  const TRUViCedente& c = Cedente();
  return ZerosEsquerda(c.Agencia(), 4) + ZerosEsquerda(c.AgenciaDigito, 1) + "/" +
         ZerosEsquerda(TextoCarteiraSofisa(titulo, true), 3) + "/" + ZerosEsquerda(titulo.NossoNumero(), 10) + "-" +
         CalcularDigitoVerificador(titulo);
}

std::string TRUViBancoSofisa::MontarCampoCodigoCedente(TRUViTitulo&) {
  const TRUViCedente& c = Cedente();
  return c.Agencia() + c.AgenciaDigito + "/" + c.CodigoCedente;
}

TRUViTipoOcorrencia TRUViBancoSofisa::CodOcorrenciaToTipo(int codOcorrencia) {
  if (LayoutRemessa() == c240) Cnab240Sofisa("Código de ocorrência não implementado para c240!");
  switch (codOcorrencia) {
    case 1: return toRetornoEntradaConfirmadaNaCip;
    case 10: return toRetornoLiquidado;
    case 40: return toRetornoDebitoTarifas;
    default: break;
  }
  if (codOcorrencia <= 0) return toTipoOcorrenciaNenhum;
  for (const TOcorrenciaSofisa& o : kOcorrenciasSofisa)
    if (o.Codigo == codOcorrencia) return o.Tipo;
  return toRetornoOutrasOcorrencias;
}

std::string TRUViBancoSofisa::TipoOcorrenciaToCod(TRUViTipoOcorrencia tipo) {
  if (LayoutRemessa() == c240) Cnab240Sofisa("c240 não implementado!");
  const TOcorrenciaSofisa* o = OcorrenciaDoTipo(kOcorrenciasSofisa, tipo);
  if (!o) throw rtl::Exception("Código de tipo de ocorrência identerminado!");
  return rtl::IntToStrZero(o->Codigo, 2);
}

std::string TRUViBancoSofisa::TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo) {
  if (LayoutRemessa() == c240) Cnab240Sofisa("c240 não implementado!");
  if (tipo == toRetornoOutrasOcorrencias || tipo == toTipoOcorrenciaNenhum) return "";
  TipoOcorrenciaToCod(tipo);
  return std::string(OcorrenciaDoTipo(kOcorrenciasSofisa, tipo)->Descricao);
}

std::string TRUViBancoSofisa::CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, const std::string& codMotivo) {
  if (LayoutRemessa() != c400) Cnab240Sofisa("Cnab 240 não implementado!");
  const std::span<const std::string_view> lista = ListaMotivosSofisa(tipo);
  if (lista.empty()) return "";
  const std::string_view* linha = RowMotivoSofisa(lista, codMotivo);
  return linha ? std::string(*linha) : "Código de motivo não reconhecido!";
}

void TRUViBancoSofisa::GerarRegistroHeader400(int, rtl::TStringList& remessa) { HeaderSofisa(*this, remessa); }

void TRUViBancoSofisa::GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) {
  const TRUViCedente& c = Cedente();
  const TRUViSacado& s = titulo.Sacado;
  std::string carteira;
  switch (CarteiraSofisa(titulo, true)) {
    case 102: carteira = "5"; break;
    case 201: carteira = "6"; break;
    case 101: carteira = "4"; break;
    case 121: carteira = "6"; break;
    default: carteira = "1"; break;
  }
  static constexpr TEspecieBanco kEspeciesSofisa[] = {{"DM", "01"}, {"NP", "02"}, {"CH", "03"},
                                                       {"LC", "04"}, {"RC", "05"}, {"AS", "08"},
                                                       {"DS", "12"}, {"CC", "31"}, {"OU", "99"}};
  const TEspecieBanco* e = ProcurarEspecie(kEspeciesSofisa, rtl::Trim(titulo.EspecieDoc));
  const std::string especie = e ? std::string(e->Codigo) : titulo.EspecieDoc;
  const std::string movimento =
      MovimentoDoTitulo(titulo, TipoOcorrenciaToCodRemessa(titulo.OcorrenciaOriginal.Tipo), fpNome);
  const std::string avalista =
      s.SacadoAvalista.NomeAvalista.empty() ? c.NomeCedente : s.SacadoAvalista.NomeAvalista;
  const std::string chave = ChaveNFe(titulo);
  std::string linha = MontarRegistro(
      kRegistros400Sofisa[1],
      {"1", c.TipoInscricao == pJuridica ? "02" : "01", Documento(rtl::Trim(c.CNPJCPF())),
       rtl::Trim(c.CodigoTransmissao), titulo.SeuNumero, rtl::RightStr(titulo.NossoNumero(), 10),
       CalcularDigitoVerificador(titulo), "", titulo.PercentualMulta > 0 ? "2" : "0", ValorMultaSofisa(titulo),
       DiasAposVencimento(titulo, titulo.DataMulta, "DataMulta"), "", carteira, movimento, titulo.NumeroDocumento,
       DataCnab(titulo.Vencimento(), "ddmmyy"), Centavos(titulo.ValorDocumento()), "637", "0000", "0", especie, "N",
       DataCnab(titulo.DataDocumento, "ddmmyy"), rtl::Trim(titulo.Instrucao1), rtl::Trim(titulo.Instrucao2),
       Centavos(titulo.ValorMoraJuros), DataCnab(titulo.DataDesconto, "ddmmyy"), Centavos(titulo.ValorDesconto),
       Centavos(titulo.ValorIOF), Centavos(titulo.ValorAbatimento), InscricaoSacadoSofisa(s), Documento(s.CNPJCPF),
       s.NomeSacado, "", rtl::Trim(s.Logradouro + " " + s.Numero), s.Bairro, rtl::OnlyNumber(s.CEP), s.Cidade, s.UF,
       avalista, "", DiasAposVencimento(titulo, titulo.DataProtesto, "DataProtesto"), "0", Sequencia(remessa, 1)});
  if (!chave.empty()) linha += MontarRegistro(kChaveNFeSofisa, {chave});
  remessa.Add(rtl::UpperCase(linha));
  MensagemSofisa(titulo, remessa);
}

void TRUViBancoSofisa::GerarRegistroTrailler400(rtl::TStringList& remessa) { TraillerSofisa(remessa); }

std::string TRUViBancoSofisa::GerarRegistroHeader240(int) {
  throw rtl::Exception("Não permitido para o layout deste banco.");
}

void TRUViBancoSofisa::LerRetorno240(const TLinhasRetorno&) {
  throw rtl::Exception("Leitura de retorno padrão CNAB 240 não implementada para Banco Sofisa SA!");
}

void TRUViBancoSofisa::LerRetorno400(const TLinhasRetorno& retorno) {
  const TRestaurar<int> tamanho(fpTamanhoMaximoNossoNum);
  fpTamanhoMaximoNossoNum = Boleto().LerNossoNumeroCompleto ? 11 : 10;
  LerRetornoSofisa(*this, retorno,
                   {false, [this](TRUViTipoOcorrencia tipo, const std::string& motivo) {
                      return CodMotivoRejeicaoToDescricao(tipo, motivo);
                    }});
}

// --- Sofisa on Santander ----------------------------------------------------------------------

TRUViBancoSofisaSantander::TRUViBancoSofisaSantander(TRUViBanco& owner)
    : TRUViBancoClass(owner, kDadosSofisaSantander) {}

std::span<const TRegistroCnab> TRUViBancoSofisaSantander::RegistrosCnab() const {
  return kRegistros400SofisaSantander;
}

std::string TRUViBancoSofisaSantander::CalcularDigitoVerificador(TRUViTitulo& titulo) {
  const int resto = RestoModulo11(titulo.NossoNumero(), false);
  return resto <= 1 ? "0" : std::to_string(11 - resto);
}

std::string TRUViBancoSofisaSantander::DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) {
  const TRUViCedente& c = Cedente();
  return "9" + ZerosEsquerda(rtl::Trim(c.CodigoCedente), 7) +
         ZerosEsquerda(titulo.NossoNumero() + CalcularDigitoVerificador(titulo), 13) + "0" +
         ZerosEsquerda(rtl::Trim(c.Modalidade), 3);
}

std::string TRUViBancoSofisaSantander::MontarCampoNossoNumero(TRUViTitulo& titulo) {
  return ZerosEsquerda(titulo.NossoNumero(), 12) + " " + CalcularDigitoVerificador(titulo);
}

std::string TRUViBancoSofisaSantander::MontarCampoCodigoCedente(TRUViTitulo&) {
  const TRUViCedente& c = Cedente();
  return c.AgenciaDigito.empty() ? c.CodigoCedente : c.Agencia() + "-" + c.AgenciaDigito + "/" + c.CodigoCedente;
}

TRUViTipoOcorrencia TRUViBancoSofisaSantander::CodOcorrenciaToTipo(int codOcorrencia) {
  if (LayoutRemessa() == c240) Cnab240Sofisa("Código de ocorrência não implementado para c240!");
  if (codOcorrencia <= 1) return toRetornoOutrasOcorrencias;
  switch (codOcorrencia) {
    case 10: return toRetornoLiquidado;
    case 40: return toRetornoDebitoTarifas;
    default: break;
  }
  for (const TOcorrenciaSofisa& o : kOcorrenciasSofisa)
    if (o.Codigo == codOcorrencia) return o.Tipo;
  return toRetornoOutrasOcorrencias;
}

std::string TRUViBancoSofisaSantander::TipoOcorrenciaToCod(TRUViTipoOcorrencia tipo) {
  if (LayoutRemessa() == c240) Cnab240Sofisa("c240 não implementado!");
  const TOcorrenciaSofisa* o = OcorrenciaDoTipo(kOcorrenciasSofisa, tipo);
  if (!o) throw rtl::Exception("Código de tipo de ocorrência identerminado!");
  return rtl::IntToStrZero(o->Codigo, 2);
}

std::string TRUViBancoSofisaSantander::TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo) {
  if (LayoutRemessa() == c240) Cnab240Sofisa("c240 não implementado!");
  if (tipo == toRetornoOutrasOcorrencias || tipo == toTipoOcorrenciaNenhum) return "";
  TipoOcorrenciaToCod(tipo);
  const TOcorrenciaSofisa* o = OcorrenciaDoTipo(kDescricoesSofisaSantander, tipo);
  return std::string((o ? o : OcorrenciaDoTipo(kOcorrenciasSofisa, tipo))->Descricao);
}

std::string TRUViBancoSofisaSantander::MotivoRejeicaoSantander(TRUViTipoOcorrencia tipo,
                                                               const std::string& codMotivo) {
  if (LayoutRemessa() != c400) Cnab240Sofisa("cnab 240 não implementado!");
  const std::span<const std::string_view> lista = ListaMotivosSofisa(tipo);
  if (lista.empty()) return "";
  const std::string_view* linha = RowMotivoSofisa(lista, codMotivo);
  if (!linha) return "?? Código de motivo não reconhecido!";
  const std::span<const std::string_view> travessao =
      tipo == toRetornoInstrucaoRejeitada ? std::span<const std::string_view>(kTravessaoInstrucaoSantander)
      : tipo == toRetornoRemessaRejeitada ? std::span<const std::string_view>(kTravessaoEntradaSantander)
                                          : std::span<const std::string_view>();
  std::string texto(*linha);
  if (std::find(travessao.begin(), travessao.end(), codMotivo) != travessao.end())
    texto = rtl::StringReplace(texto, " - ", " – ", rtl::rfReplaceAll);
  return texto;
}

void TRUViBancoSofisaSantander::GerarRegistroHeader400(int, rtl::TStringList& remessa) {
  HeaderSofisa(*this, remessa);
}

void TRUViBancoSofisaSantander::GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) {
  const TRUViCedente& c = Cedente();
  const TRUViSacado& s = titulo.Sacado;
  std::string carteira;
  switch (CarteiraSofisa(titulo, false)) {
    case 102: carteira = "5"; break;
    case 201: carteira = "6"; break;
    case 101: carteira = "4"; break;
    default: carteira = std::to_string(CarteiraSofisa(titulo, false)); break;
  }
  const std::string agencia =
      carteira == "5" ? ZerosEsquerda(rtl::OnlyNumber(c.Agencia()) + c.AgenciaDigito, 5) : "00000";
  static constexpr TEspecieBanco kEspeciesSofisaSantander[] = {{"DM", "01"}, {"NP", "02"},  {"NS", "03"},
                                                                {"RC", "05"}, {"DS", "06"},  {"LC", "07"},
                                                                {"BDP", "08"}, {"BCC", "19"}};
  const TEspecieBanco* e = ProcurarEspecie(kEspeciesSofisaSantander, rtl::Trim(titulo.EspecieDoc));
  const std::string especie = e ? std::string(e->Codigo) : titulo.EspecieDoc;
  // Protest goes as instruction 06; the title keeps its own instructions.
  std::string instrucao1 = rtl::Trim(titulo.Instrucao1);
  const bool protesto = titulo.DataProtesto > 0 && rtl::DateOf(titulo.DataProtesto) > rtl::DateOf(titulo.Vencimento());
  if (protesto && instrucao1 != "06" && rtl::Trim(titulo.Instrucao2) != "06" && instrucao1.empty()) instrucao1 = "06";
  const std::string movimento =
      MovimentoDoTitulo(titulo, TipoOcorrenciaToCodRemessa(titulo.OcorrenciaOriginal.Tipo), fpNome);
  const std::string avalista =
      s.SacadoAvalista.NomeAvalista.empty() ? c.NomeCedente : s.SacadoAvalista.NomeAvalista;
  const rtl::TDateTime desconto = titulo.DataDesconto >= rtl::EncodeDate(2000, 1, 1) ? titulo.DataDesconto : 0;
  const std::string chave = ChaveNFe(titulo);
  std::string linha = MontarRegistro(
      kRegistros400SofisaSantander[1],
      {"1", c.TipoInscricao == pJuridica ? "02" : "01", Documento(rtl::Trim(c.CNPJCPF())),
       rtl::Trim(c.CodigoTransmissao), titulo.SeuNumero, "0", rtl::RightStr(titulo.NossoNumero(), 12),
       CalcularDigitoVerificador(titulo), "", titulo.PercentualMulta > 0 ? "2" : "0", ValorMultaSofisa(titulo),
       DiasAposVencimento(titulo, titulo.DataMulta, "DataMulta"), "", carteira, movimento,
       rtl::OnlyAlphaNum(titulo.NumeroDocumento), DataCnab(titulo.Vencimento(), "ddmmyy"),
       Centavos(titulo.ValorDocumento()), "033", agencia, especie, "N", DataCnab(titulo.DataDocumento, "ddmmyy"),
       instrucao1, "00", Centavos(titulo.ValorMoraJuros), DataCnab(desconto, "ddmmyy"), Centavos(titulo.ValorDesconto),
       Centavos(titulo.ValorIOF), Centavos(titulo.ValorAbatimento), InscricaoSacadoSofisa(s), Documento(s.CNPJCPF),
       s.NomeSacado, "", s.Logradouro + " " + s.Numero, s.Bairro, rtl::OnlyNumber(s.CEP), s.Cidade, s.UF, avalista,
       "", DiasAposVencimento(titulo, titulo.DataProtesto, "DataProtesto"), "0", Sequencia(remessa, 1)});
  if (!chave.empty()) linha += MontarRegistro(kChaveNFeSofisa, {chave});
  remessa.Add(rtl::UpperCase(linha));
  MensagemSofisa(titulo, remessa);
}

void TRUViBancoSofisaSantander::GerarRegistroTrailler400(rtl::TStringList& remessa) { TraillerSofisa(remessa); }

std::string TRUViBancoSofisaSantander::GerarRegistroHeader240(int) {
  throw rtl::Exception("Não permitido para o layout deste banco.");
}

void TRUViBancoSofisaSantander::LerRetorno240(const TLinhasRetorno&) {
  throw rtl::Exception("Leitura de retorno padrão CNAB 240 não implementada para Sofisa AutBank!");
}

void TRUViBancoSofisaSantander::LerRetorno400(const TLinhasRetorno& retorno) {
  LerRetornoSofisa(*this, retorno,
                   {true, [this](TRUViTipoOcorrencia tipo, const std::string& motivo) {
                      return MotivoRejeicaoSantander(tipo, motivo);
                    }});
}

}  // namespace boleto

namespace boleto {

namespace {

// The codes of the Itaú arrangement with their descriptions; a kind is described by its first row.
constexpr TOcorrenciaSofisa kOcorrenciasSofisaItau[] = {
    {toRetornoEntradaConfirmadaNaCip, 1, "01-Confirma Entrada Título na CIP"},
    {toRetornoRegistroConfirmado, 2, "02-Entrada Confirmada"},
    {toRetornoRegistroRecusado, 3, "03-Entrada Rejeitada"},
    {toRetornoDadosAlterados, 5, "05-Campo Livre Alterado"},
    {toRetornoLiquidado, 6, "06-Liquidação Normal"},
    {toRetornoLiquidadoEmCartorio, 8, "08-Liquidação em Cartório"},
    {toRetornoBaixaAutomatica, 9, "09-Baixa Automática"},
    {toRetornoBaixaPorTerSidoLiquidado, 10, "10-Baixa por ter sido liquidado"},
    {toRetornoAbatimentoConcedido, 12, "12-Confirma Abatimento"},
    {toRetornoAbatimentoCancelado, 13, "13-Abatimento Cancelado"},
    {toRetornoVencimentoAlterado, 14, "14-Vencimento Alterado"},
    {toRetornoBaixaRejeitada, 15, "15-Baixa Rejeitada"},
    {toRetornoInstrucaoRejeitada, 16, "16-Instrução Rejeitada"},
    {toRetornoRecebimentoInstrucaoProtestar, 19, "19-Confirma Recebimento de Ordem de Protesto"},
    {toRetornoRecebimentoInstrucaoSustarProtesto, 20, "20-Confirma Recebimento de Ordem de Sustação"},
    {toRetornoDadosAlterados, 22, "22-Seu número alterado"},
    {toRetornoEncaminhadoACartorio, 23, "23-Título enviado para cartório"},
    {toRetornoRecebimentoInstrucaoNaoProtestar, 24, "24-Confirma recebimento de ordem de não protestar"},
    {toRetornoDebitoTarifas, 28, "28-Débito de Tarifas/Custas – Correspondentes"},
    {toRetornoTarifaDeRelacaoDasLiquidacoes, 40, "40-Tarifa de Entrada (debitada na Liquidação)"},
    {toRetornoBaixaPorProtesto, 43, "43-Baixado por ter sido protestado"},
    {toRetornoDebitoMensalTarifasOutrasInstrucoes, 96, "96-Tarifa Sobre Instruções – Mês anterior"},
    {toRetornoTarifaMensalBaixasCarteira, 97, "97-Tarifa Sobre Baixas – Mês Anterior"},
    {toRetornoTarifaMensalRefEntradasBancosCorrespCarteira, 98, "98-Tarifa Sobre Entradas – Mês Anterior"},
    {toRetornoDebitoMensalTarifasSustacaoProtestos, 99,
     "99-Tarifa Sobre Instruções de Protesto/Sustação – Mês Anterior"},
};

// Where the Itaú arrangement words a motive otherwise than Sofisa's lists; an empty text drops
// the row.
struct TMotivoSofisaItau {
  std::string_view Codigo;
  std::string_view Texto;
};
constexpr TMotivoSofisaItau kEntradaSofisaItau[] = {
    {"29", "CEP é igual a espaço ou zeros ou não numérico"},
    {"44", "Título zerado ou em branco ou não numérico na remessa"},
    {"46", "Título enviado fora da faixa de Nosso Número, estipulada para o cliente."},
    {"CK", "Análise gerencial-vencto do titulo abaixo przlongo CS Título rejeitado pela checagem de duplicatas"},
    {"CS", ""},
    {"G1", "Endereço do sacador incompleto ( lei 12.039)"},
};
constexpr TMotivoSofisaItau kInstrucaoSofisaItau[] = {
    {"44", "Título zerado ou em branco ou não numérico na remessa"},
};

TDadosBanco DadosSofisaItau() {
  TDadosBanco d = TRUViBancoItau::Dados();
  d.Nome = "BANCO SOFISA SA";
  d.NumeroCorrespondente = 637;
  d.MovimentosLidos = &kTabelaMovimentosSofisa;
  d.MovimentosEscritos = &kTabelaMovimentosSofisa;
  d.Larguras400 = kLargurasSofisa400;
  return d;
}

// The CPF or CNPJ reduced to letters and digits when its check digits hold, else empty.
std::string DocumentoValidoSofisa(const std::string& cnpjcpf) {
  const std::string d = Documento(cnpjcpf);
  const bool valido = d.size() <= 11 ? brasil::CPFValido(d) : brasil::CNPJValido(d);
  return valido ? d : std::string();
}

}  // namespace

TRUViBancoSofisaItau::TRUViBancoSofisaItau(TRUViBanco& owner) : TRUViBancoItau(owner, DadosSofisaItau()) {}

std::span<const TRegistroCnab> TRUViBancoSofisaItau::RegistrosCnab() const { return kRegistros400SofisaItau; }

TRUViTipoOcorrencia TRUViBancoSofisaItau::CodOcorrenciaToTipo(int codOcorrencia) {
  for (const TOcorrenciaSofisa& o : kOcorrenciasSofisaItau)
    if (o.Codigo == codOcorrencia) return o.Tipo;
  return toRetornoOutrasOcorrencias;
}

std::string TRUViBancoSofisaItau::TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo) {
  const TOcorrenciaSofisa* o = OcorrenciaDoTipo(kOcorrenciasSofisaItau, tipo);
  return o ? std::string(o->Descricao) : std::string();
}

std::string TRUViBancoSofisaItau::CodMotivoRejeicaoToDescricaoSofisa(TRUViTipoOcorrencia tipo,
                                                                     const std::string& codMotivo) {
  std::span<const std::string_view> lista;
  std::span<const TMotivoSofisaItau> trocas;
  std::span<const std::string_view> travessao;
  switch (tipo) {
    case toRetornoBaixaRejeitada: lista = kMotivosBaixaRejeitadaSofisa; break;
    case toRetornoComandoRecusado:
    case toRetornoRegistroRecusado:
      lista = kMotivosEntradaRejeitadaSofisa;
      trocas = kEntradaSofisaItau;
      travessao = kTravessaoEntradaSantander;
      break;
    case toRetornoInstrucaoRejeitada:
      lista = kMotivosInstrucaoRejeitadaSofisa;
      trocas = kInstrucaoSofisaItau;
      travessao = kTravessaoInstrucaoSantander;
      break;
    default: return codMotivo + " - Outros Motivos";
  }
  for (const TMotivoSofisaItau& m : trocas)
    if (m.Codigo == codMotivo) return std::string(m.Texto);
  const std::string_view* linha = RowMotivoSofisa(lista, codMotivo);
  if (!linha) return "";
  std::string texto(linha->substr(codMotivo.size() + 1));
  if (std::find(travessao.begin(), travessao.end(), codMotivo) != travessao.end())
    texto = rtl::StringReplace(texto, " - ", " – ", rtl::rfReplaceAll);
  if (tipo != toRetornoInstrucaoRejeitada && codMotivo == "57" && !texto.ends_with('.')) texto += '.';
  return texto;
}

void TRUViBancoSofisaItau::GerarRegistroHeader400(int, rtl::TStringList& remessa) { HeaderSofisa(*this, remessa); }

std::string TRUViBancoSofisaItau::GerarRegistroHeader240(int) {
  throw rtl::Exception("Não permitido para o layout deste banco.");
}

void TRUViBancoSofisaItau::GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) {
  if (InteiroDef(titulo.Carteira(), 0) != 109)
    throw rtl::Exception("Carteira não permitida, aceita por enquanto apenas carteira 109(Código 4).");
  const TRUViCedente& c = Cedente();
  const TRUViSacado& s = titulo.Sacado;
  static constexpr TEspecieBanco kEspeciesSofisaItau[] = {{"DM", "01"}, {"NP", "02"}, {"CH", "03"}, {"LC", "04"},
                                                           {"RC", "05"}, {"AP", "08"}, {"DS", "12"}, {"99", "99"}};
  const TEspecieBanco* e = ProcurarEspecie(kEspeciesSofisaItau, rtl::Trim(titulo.EspecieDoc));
  const std::string especie = e ? std::string(e->Codigo) : titulo.EspecieDoc;
  // Protest goes as instruction 06 in the first free of the two; the title keeps its own.
  std::string instrucao1 = rtl::Trim(titulo.Instrucao1);
  std::string instrucao2 = rtl::Trim(titulo.Instrucao2);
  const bool protesto = titulo.DataProtesto > 0 && rtl::DateOf(titulo.DataProtesto) > rtl::DateOf(titulo.Vencimento());
  if (protesto && instrucao1 != "06" && instrucao2 != "06") (instrucao1.empty() ? instrucao1 : instrucao2) = "06";
  const std::string movimento =
      MovimentoDoTitulo(titulo, TipoOcorrenciaToCodRemessa(titulo.OcorrenciaOriginal.Tipo), fpNome);
  const rtl::TDateTime desconto = titulo.DataDesconto >= rtl::EncodeDate(2000, 1, 1) ? titulo.DataDesconto : 0;
  const std::string chave = ChaveNFe(titulo);
  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegistros400SofisaItau[1],
      {"1", c.TipoInscricao == pJuridica ? "02" : "01", DocumentoValidoSofisa(rtl::Trim(c.CNPJCPF())),
       rtl::Trim(c.CodigoTransmissao), titulo.SeuNumero, "0", rtl::RightStr(titulo.NossoNumero(), 13), "",
       titulo.PercentualMulta > 0 ? "2" : "0", ValorMultaSofisa(titulo),
       DiasAposVencimento(titulo, titulo.DataMulta, "DataMulta"), "", "4", movimento, titulo.NumeroDocumento,
       DataCnab(titulo.Vencimento(), "ddmmyy"), Centavos(titulo.ValorDocumento()), "341", "00000", especie, "N",
       DataCnab(titulo.DataDocumento, "ddmmyy"), instrucao1, instrucao2, Centavos(titulo.ValorMoraJuros),
       DataCnab(desconto, "ddmmyy"), Centavos(titulo.ValorDesconto), Centavos(titulo.ValorIOF),
       Centavos(titulo.ValorAbatimento), InscricaoSacadoSofisa(s), DocumentoValidoSofisa(s.CNPJCPF), s.NomeSacado,
       s.Logradouro + " " + s.Numero, s.Bairro, rtl::OnlyNumber(s.CEP), s.Cidade, s.UF, s.NomeSacado, "",
       DiasAposVencimento(titulo, titulo.DataProtesto, "DataProtesto"), "0", Sequencia(remessa, 1),
       chave.empty() ? std::string(44, '0') : chave})));
  MensagemSofisa(titulo, remessa);
}

void TRUViBancoSofisaItau::LerRetorno400(const TLinhasRetorno& retorno) {
  // Itaú's reader expects the number in force: the files carry Sofisa's.
  const TRestaurar<int> numero(fpNumero);
  fpNumero = fpNumeroCorrespondente;
  if (Inteiro(retorno[0], 77, 79, -1) != fpNumero) RetornoDeOutroBanco();
  TRUViBoleto& boleto = Boleto();
  ExigirDetalheRetorno(boleto, retorno);
  const std::string codigo = TextoTrim(retorno[1], 18, 37);
  if (boleto.LeCedenteRetorno)
    Cedente().CodigoCedente = codigo;
  else if (codigo != rtl::Trim(Cedente().CodigoCedente))
    throw ERUViBoleto("Código da Empresa do arquivo inválido");
  TRUViBancoItau::LerRetorno400(retorno);
}

}  // namespace boleto
