#include "boleto/bancos/banco_unicred_es.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "boleto/banco_class_internal.h"
#include "boleto/boleto.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

constexpr TOcorrenciaBanco kOcorrenciasUnicredES[] = {
    Ocorrencia(1, toRetornoLiquidadoEmCartorio, "01-Título Protestado Pago em Cartório"),
    Ocorrencia(2, toRetornoRegistroConfirmado, "02-Instrução Confirmada"),
    Ocorrencia(3, toRetornoInstrucaoRejeitada, "03-Instrução Rejeitada"),
    Ocorrencia(4, toRetornoSustadoJudicial, "04-Título protestado sustado judicialmente"),
    Ocorrencia(6, toRetornoLiquidado, "06-Liquidação Normal"),
    Ocorrencia(7, toRetornoLiquidadoEmCartorioEmCondicionalComChequeDoDevedor,
               "07-Título Liquidado em Cartório Com Cheque do Próprio Devedor"),
    Ocorrencia(8, toRetornoProtestoSustadoDefinitivo, "08-Título Protestado Sustado Judicialmente em Definitivo"),
    Ocorrencia(9, toRetornoLiquidadoTituloDescontado, "09-Liquidação de Título Descontado"),
    Ocorrencia(10, toRetornoProtestado, "10-Protesto Solicitado"),
    Ocorrencia(11, toRetornoProtestadoEmCartorio, "11-Protesto em Cartório"),
    Ocorrencia(12, toRetornoSustacaoSolicitada, "12-Sustação Solicitada"),
    Ocorrencia(13, toRetornoTituloDescontado, "13-Título Utilizado Como Garantia em Operação de Desconto"),
    Ocorrencia(14, toRetornoTituloDescontavel, "14-Título Com Desistência de Garantia em Operação de Desconto"),
};
constexpr TTabelaOcorrencias kTabelaOcorrenciasUnicredES{
    .Comum = kOcorrenciasUnicredES,
    .TipoNaoListado = toRetornoOutrasOcorrencias,
    .CodigoNaoListado = "02",
};

constexpr TOcorrenciaBanco kMovimentosLidosUnicredES[] = {
    SoLeitura(2, toRemessaBaixar),
    SoLeitura(4, toRemessaConcederAbatimento),
    SoLeitura(5, toRemessaCancelarAbatimento),
    SoLeitura(6, toRemessaAlterarVencimento),
    SoLeitura(9, toRemessaProtestar),
    SoLeitura(11, toRemessaSustarProtestoManterCarteira),
    SoLeitura(22, toRemessaAlterarSeuNumero),
    SoLeitura(23, toRemessaAlterarDadosPagador),
    SoLeitura(25, toRemessaSustarProtestoBaixarTitulo),
    SoLeitura(26, toRemessaProtestoAutomatico),
    SoLeitura(40, toRemessaAlterarStatusDesconto),
};
constexpr TOcorrenciaBanco kMovimentos240UnicredES[] = {
    SoEscrita(2, toRemessaBaixar),
    SoEscrita(4, toRemessaConcederAbatimento),
    SoEscrita(5, toRemessaCancelarAbatimento),
    SoEscrita(6, toRemessaAlterarVencimento),
    SoEscrita(9, toRemessaProtestar),
    SoEscrita(25, toRemessaCancelarInstrucaoProtestoBaixa),
    SoEscrita(11, toRemessaCancelarInstrucaoProtesto),
    SoEscrita(22, toRemessaAlterarControleParticipante),
    SoEscrita(23, toRemessaAlterarDadosPagador),
};
constexpr TOcorrenciaBanco kMovimentos400UnicredES[] = {
    SoEscrita(2, toRemessaBaixar),
    SoEscrita(4, toRemessaConcederAbatimento),
    SoEscrita(5, toRemessaCancelarAbatimento),
    SoEscrita(6, toRemessaAlterarVencimento),
    SoEscrita(9, toRemessaProtestar),
    SoEscrita(23, toRemessaAlterarDadosPagador),
    SoEscrita(22, toRemessaAlterarSeuNumero),
    SoEscrita(25, toRemessaSustarProtestoBaixarTitulo),
    SoEscrita(11, toRemessaSustarProtestoManterCarteira),
    SoEscrita(26, toRemessaProtestoAutomatico),
    SoEscrita(40, toRemessaAlterarStatusDesconto),
};
constexpr TTabelaOcorrencias kTabelaMovimentosLidosUnicredES{
    .Comum = kMovimentosLidosUnicredES,
    .TipoNaoListado = toRemessaRegistrar,
    .CodigoNaoListado = "01",
};
constexpr TTabelaOcorrencias kTabelaMovimentosEscritosUnicredES{
    .Cnab240 = kMovimentos240UnicredES,
    .Cnab400 = kMovimentos400UnicredES,
    .TipoNaoListado = toRemessaRegistrar,
    .CodigoNaoListado = "01",
};

constexpr TDadosBanco kDadosUnicredES{
    .Nome = "UNICRED DO BRASIL",
    .Numero = 136,
    .Digito = 8,
    .TamanhoMaximoNossoNum = 10,
    .TamanhoAgencia = 4,
    .TamanhoConta = 10,
    .TamanhoCarteira = 2,
    .LayoutVersaoArquivo = 85,
    .LayoutVersaoLote = 44,
    .CodigosMoraAceitos = "125",
    .CodParametroMovimento = "000",
    .ModuloMultiplicadorFinal = 9,
    .Ocorrencias = &kTabelaOcorrenciasUnicredES,
    .MovimentosLidos = &kTabelaMovimentosLidosUnicredES,
    .MovimentosEscritos = &kTabelaMovimentosEscritosUnicredES,
};

// The remittance movements a return line may be described by.
constexpr TMotivo kDescricoesRemessaUnicredES[] = {
    {2, "02-Pedido de Baixa"},
    {4, "04-Concessão de Abatimento"},
    {5, "05-Cancelamento de Abatimento concedido"},
    {6, "06-Alteração de vencimento"},
    {9, "09-Pedido de protesto"},
    {11, "11-Sustar protesto e manter em carteira"},
    {22, "22-Alteração do seu número"},
    {23, "23-Alteração de dados do pagador"},
    {25, "25-Sustar protesto e baixar título"},
    {26, "26-Protesto automático"},
    {40, "40-Alteração de status desconto"},
};

constexpr TMotivo kInstrucoesOrigemUnicredES[] = {
    {0, "00 – Sem Tipo de Instrução Origem a informar"},
    {1, "01 - Remessa"},
    {2, "02 - Pedido de Baixa"},
    {4, "04 - Concessão de Abatimento"},
    {5, "05 - Cancelamento de Abatimento"},
    {6, "06 - Alteração de vencimento"},
    {8, "08 - Alteração de Seu Número"},
    {9, "09 – Protestar"},
    {10, "10 - Baixa por Decurso de Prazo – Solicitação CIP"},
    {11, "11 - Sustar Protesto e Manter em Carteira"},
    {25, "25 - Sustar Protesto e Baixar Título"},
    {26, "26 – Protesto automático"},
    {31, "31 - Alteração de outros dados (Alteração de dados do pagador)"},
    {40, "40 - Alteração de Carteira"},
};

// Complement codes of 1 to 86 are the FEBRABAN refusals Unicred lists, with the bank's own wording
// where it has one.
constexpr TMotivo kComplementosUnicredES[] = {
    {4, "04 - Código de Movimento não permitido para a carteira"},
    {15, "15 - Data de Vencimento inferior a 5 dias uteis para remessa gráfica"},
    {27, "27 – Valor de juros inválido"},
    {28, "28 – Código de Desconto inválido"},
    {29, "29 – Valor do Desconto maior ou igual ao Valor do Título"},
    {37, "37 - Código para Protesto Inválido; (Protesto via SGR, não é CRA)"},
    {57, "57 – Código de Multa inválido"},
    {58, "58 – Data da Multa inválida"},
    {59, "59 – Valor/Percentual da Multa inválido"},
    {79, "79 – Data de Juros de Mora inválida"},
    {80, "80 – Data de Desconto inválida"},
    {101, "101 - Data da apresentação inferior à data de vencimento"},
    {170, "170 - Dados do Cedente em branco ou inválido"},
};
constexpr TMotivoLetra kComplementosLetraUnicredES[] = {
    {"A5", "A5 - Título Liquidado"},
    {"A8", "A8 - Valor do Abatimento Inválido para Cancelamento"},
    {"C0", "C0 – Sistema Intermitente – Entre em contato com sua Cooperativa"},
    {"C10", "C10 - Protesto: Título precisa estar em Aberto"},
    {"E25", "E25 - Modelo de calculo invalido para titulo com pagamentos parciais"},
};
// Letter codes the bank lists without a wording of its own here.
constexpr std::string_view kCodigosLetraUnicredES[] = {
    "A5",  "A8",  "C0",  "C1",  "C3",  "C4",  "C5",  "C6",  "C7",  "C8",  "C9",  "C10", "D0",  "D1",
    "D2",  "D3",  "E0",  "E1",  "E2",  "E3",  "E4",  "E5",  "E6",  "E7",  "E8",  "E9",  "E10", "E11",
    "E12", "E13", "E14", "E15", "E16", "E17", "E18", "E19", "E20", "E21", "E22", "E23", "E24", "E25"};

constexpr TMotivo kCanaisLiquidacaoUnicredES[] = {
    {0, "000 Sem informação relevante"}, {161, "161 Internet Banking"}, {162, "162 ATM"},
    {163, "163 Caixa"},                  {164, "164 Retaguarda"},       {165, "165 Monitor de TED"},
    {166, "166 Compe"},                  {167, "167 DDA"},              {168, "168 Banco Correspondente"},
    {190, "190 Lotérica"},               {234, "234 Agendamento"},      {268, "268 Mobile"},
    {308, "308 Cartório"},               {333, "333 Pix"},
};

// File header, CNAB 240 — UNICRED DO BRASIL.
constexpr TCampoCnab kHeaderArquivoUnicredES[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 17, 'X', "Brancos"},
    {18, 18, '9', "Tipo de inscrição da empresa"},
    {19, 32, '9', "Número de inscrição da empresa"},
    {33, 52, 'X', "Brancos"},
    {53, 57, '9', "Agência mantenedora da conta"},
    {58, 58, 'X', "Dígito verificador da agência"},
    {59, 72, '9', "Código do beneficiário"},
    {73, 102, 'X', "Nome da empresa"},
    {103, 132, 'X', "Nome do banco"},
    {133, 142, 'X', "Brancos"},
    {143, 143, '9', "Código remessa/retorno"},
    {144, 151, '9', "Data de geração do arquivo"},
    {152, 157, '9', "Hora de geração do arquivo"},
    {158, 163, '9', "Número sequencial do arquivo"},
    {164, 166, '9', "Número da versão do layout do arquivo"},
    {167, 171, '9', "Densidade de gravação do arquivo"},
    {172, 174, '9', "Zeros"},
    {175, 191, 'X', "Uso reservado da empresa"},
    {192, 240, 'X', "Brancos"},
};
// Batch header, CNAB 240 — UNICRED DO BRASIL.
constexpr TCampoCnab kHeaderLoteUnicredES[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 9, 'X', "Tipo de operação"},
    {10, 11, '9', "Tipo de serviço"},
    {12, 13, 'X', "Brancos"},
    {14, 16, '9', "Número da versão do layout do lote"},
    {17, 17, 'X', "Branco"},
    {18, 18, '9', "Tipo de inscrição da empresa"},
    {19, 33, '9', "Número de inscrição da empresa"},
    {34, 53, 'X', "Brancos"},
    {54, 58, '9', "Agência mantenedora da conta"},
    {59, 59, 'X', "Dígito verificador da agência"},
    {60, 72, '9', "Número da conta corrente"},
    {73, 73, 'X', "Dígito verificador da conta"},
    {74, 103, 'X', "Nome da empresa"},
    {104, 183, 'X', "Brancos"},
    {184, 191, '9', "Número remessa/retorno"},
    {192, 199, '9', "Data de gravação remessa/retorno"},
    {200, 207, '9', "Zeros"},
    {208, 209, '9', "Zeros"},
    {210, 240, 'X', "Brancos"},
};
constexpr TCampoCnab kDetalhe400UnicredES[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 6, '9', "Agência"},
    {7, 7, 'X', "Dígito da agência"},
    {8, 19, '9', "Conta corrente"},
    {20, 20, 'X', "Dígito da conta"},
    {21, 21, '9', "Zero"},
    {22, 24, '9', "Código da carteira"},
    {25, 37, '9', "Zeros"},
    {38, 62, 'X', "Número de controle do participante"},
    {63, 65, '9', "Código do banco"},
    {66, 67, '9', "Zeros"},
    {68, 92, 'X', "Brancos"},
    {93, 93, '9', "Zero"},
    {94, 94, '9', "Código da multa"},
    {95, 104, '9', "Valor/percentual da multa"},
    {105, 105, '9', "Código dos juros"},
    {106, 106, 'X', "Identificação de título descontável"},
    {107, 107, 'X', "Título caucionado"},
    {108, 108, 'X', "Branco"},
    {109, 110, '9', "Código de ocorrência"},
    {111, 120, 'X', "Seu número"},
    {121, 126, '9', "Data de vencimento"},
    {127, 139, '9', "Valor do título"},
    {140, 142, '9', "Zeros"},
    {143, 147, '9', "Zeros"},
    {148, 149, '9', "Zeros"},
    {150, 150, '9', "Código do desconto"},
    {151, 156, '9', "Data de emissão"},
    {157, 157, '9', "Zero"},
    {158, 158, '9', "Código de protesto"},
    {159, 160, '9', "Dias para protesto"},
    {161, 173, '9', "Juros de mora"},
    {174, 179, '9', "Data limite para desconto"},
    {180, 192, '9', "Valor do desconto"},
    {193, 203, '9', "Nosso número e dígito"},
    {204, 205, '9', "Zeros"},
    {206, 218, '9', "Valor do abatimento"},
    {219, 220, '9', "Tipo de inscrição do sacado"},
    {221, 234, '9', "Número de inscrição do sacado"},
    {235, 274, 'X', "Nome do sacado"},
    {275, 314, 'X', "Endereço do sacado"},
    {315, 326, 'X', "Bairro do sacado"},
    {327, 334, 'X', "CEP do sacado"},
    {335, 354, 'X', "Cidade do sacado"},
    {355, 356, 'X', "UF do sacado"},
    {357, 394, 'X', "Brancos"},
    {395, 400, '9', "Número sequencial do registro"},
};

const TRegistroCnab kRegistrosUnicredES[] = {
    {"Header de arquivo", 240, Marca240('0'), kHeaderArquivoUnicredES},
    {"Header de lote", 240, Marca240('1'), kHeaderLoteUnicredES},
    {"Transação", 400, Marca400('1'), kDetalhe400UnicredES},
};

}  // namespace

TRUViBancoUnicredES::TRUViBancoUnicredES(TRUViBanco& owner) : TRUViBancoUnicredRS(owner, kDadosUnicredES) {}

std::span<const TRegistroCnab> TRUViBancoUnicredES::RegistrosCnab() const {
  static const std::vector<TRegistroCnab> registros = [this] {
    std::vector<TRegistroCnab> r(std::begin(kRegistrosUnicredES), std::begin(kRegistrosUnicredES) + 2);
    // Unicred's segments, the FEBRABAN trailers and the generic CNAB 400 header and trailer.
    for (const TRegistroCnab& g : TRUViBancoUnicredRS::RegistrosCnab())
      if (g.Nome != "Header de arquivo" && g.Nome != "Header de lote" && g.Nome != "Transação") r.push_back(g);
    r.push_back(kRegistrosUnicredES[2]);
    return r;
  }();
  return registros;
}

std::string TRUViBancoUnicredES::MontarCarteiraNossoNumero(TRUViTitulo& titulo) { return titulo.NossoNumero(); }

std::string TRUViBancoUnicredES::MontarCampoNossoNumero(TRUViTitulo& titulo) {
  return titulo.NossoNumero() + "-" + CalcularDigitoVerificador(titulo);
}

std::string TRUViBancoUnicredES::DefineCodigoProtestoNegativacao(TRUViTitulo& titulo) {
  switch (titulo.CodigoNegativacao) {
    case cnProtestarCorrido: return "1";
    case cnProtestarUteis: return "2";
    case cnNaoProtestar: return "3";
    case cnNegativar: return "4";
    case cnNegativarUteis: return "5";
    case cnNaoNegativar: return "6";
    default: return "0";
  }
}

std::string TRUViBancoUnicredES::DefineCaucionada(TRUViTitulo& titulo) {
  if (fpNumero != 136 || fpLayoutVersaoArquivo != 85) return " ";
  if (titulo.EspecieDoc == "31" || titulo.EspecieDoc == "CC") return "N";
  return titulo.CaracTitulo == tcCaucionada ? "S" : "N";
}

std::string TRUViBancoUnicredES::DefineCodigoDesconto400(TRUViTitulo& titulo) {
  return titulo.CodigoDesconto == cdValorFixo ? "1" : "0";
}

std::string TRUViBancoUnicredES::DefineCodigoMora400(TRUViTitulo& titulo) {
  if (rtl::Round(titulo.ValorMoraJuros * 10000.0L) == 0) return "5";
  switch (titulo.CodigoMoraJuros) {
    case cjValorDia: return "1";
    case cjTaxaMensal: return "2";
    case cjValorMensal: return "3";
    case cjTaxaDiaria: return "4";
    default: return "5";
  }
}

std::string TRUViBancoUnicredES::DefineCodigoMulta400(TRUViTitulo& titulo) {
  return titulo.CodigoMulta == cmValorFixo ? "1" : titulo.CodigoMulta == cmPercentual ? "2" : "3";
}

std::string TRUViBancoUnicredES::CodComplementoMovimento(const std::string& codigo) {
  const std::string c = rtl::Trim(codigo);
  if (c == "00") return "00 - Sem Complemento a informar";
  if (!c.empty() && rtl::StrIsNumber(c)) {
    const int n = InteiroDef(c, 0);
    if (n < 1) return "";
    if (const TMotivo* m = ProcurarMotivo(kComplementosUnicredES, n)) return std::string(m->Texto);
    const std::span<const int> febrabanListados = CodigosRecusa240();
    const bool febraban =
        std::find(febrabanListados.begin(), febrabanListados.end(), n) != febrabanListados.end();
    if (febraban) return rtl::IntToStrZero(n, 2) + " - " + TextoMotivo(kMotivosRejeicaoFebraban, n);
    // The protest office's complements, which the bank numbers from 101 to 170.
    if (n >= 101 && n <= 170) return std::to_string(n) + " - Complemento de cartório " + std::to_string(n);
    return "";
  }
  if (const TMotivoLetra* m = ProcurarMotivo(kComplementosLetraUnicredES, c)) return std::string(m->Texto);
  if (std::find(std::begin(kCodigosLetraUnicredES), std::end(kCodigosLetraUnicredES), c) !=
      std::end(kCodigosLetraUnicredES))
    return c + " - Complemento " + c;
  return "";
}

std::string TRUViBancoUnicredES::CodigoLiquidacaoDescricao(int canal) {
  return TextoMotivo(kCanaisLiquidacaoUnicredES, canal);
}

TRUViTipoOcorrencia TRUViBancoUnicredES::CodOcorrenciaToTipo(int codOcorrencia) {
  return TRUViBancoClass::CodOcorrenciaToTipo(codOcorrencia);
}

std::string TRUViBancoUnicredES::TipoOcorrenciaToCod(TRUViTipoOcorrencia tipo) {
  return TRUViBancoClass::TipoOcorrenciaToCod(tipo);
}

std::string TRUViBancoUnicredES::TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo) {
  const std::string remessa = TextoMotivo(kDescricoesRemessaUnicredES, InteiroDef(TipoOcorrenciaToCodRemessa(tipo), 0));
  if (!remessa.empty()) return remessa;
  // Not the "02" every type without a row is written as: that describes another occurrence.
  return DescricaoDoTipoListado(kTabelaOcorrenciasUnicredES, LayoutRemessa(), tipo);
}

std::string TRUViBancoUnicredES::CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia, int codMotivo) {
  const std::string texto = TextoMotivo(kInstrucoesOrigemUnicredES, codMotivo);
  return texto.empty() ? "XX – Evento Não Mapeado" : texto;
}

std::string TRUViBancoUnicredES::CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, const std::string& codMotivo) {
  const std::string motivo = rtl::Trim(codMotivo);
  return rtl::StrIsNumber(motivo) ? CodMotivoRejeicaoToDescricao(tipo, rtl::StrToInt(motivo)) : "";
}

std::string TRUViBancoUnicredES::NomeCabecalho() const { return fpLayoutVersaoLote == 944 ? "UNICRED" : fpNome; }

std::string TRUViBancoUnicredES::GerarRegistroHeader240(int numeroRemessa) {
  fpQtdRegsLote = 0;
  fpQtdRegsCobranca = 0;
  fpVlrRegsCobranca = 0;
  TRUViCedente& c = Cedente();
  if (c.ContaDigito.size() > 1 && rtl::Trim(c.DigitoVerificadorAgenciaConta).empty())
    c.DigitoVerificadorAgenciaConta = c.ContaDigito.substr(c.ContaDigito.size() - 1);
  const rtl::TDateTime agora = Agora();
  const std::string banco = rtl::IntToStrZero(fpNumero, 3);
  const std::string inscricao = DefineTipoInscricaoCedente();
  const std::string documento = rtl::UpperCase(Documento(c.CNPJCPF()));
  const std::string remessa = std::to_string(numeroRemessa);
  const std::string data = DataCnab(agora, "ddmmyyyy");
  const std::string arquivo = MontarRegistro(
      kRegistrosUnicredES[0],
      {banco, "0000", "0", "", inscricao, documento, "", rtl::OnlyNumber(c.Agencia()), c.AgenciaDigito,
       rtl::Trim(DefineTextoReservado()), c.NomeCedente, NomeCabecalho(), "", "1", data,
       rtl::FormatDateTime("hhnnss", agora), remessa, std::to_string(fpLayoutVersaoArquivo), fpDensidadeGravacao,
       "0", "REMESSA-PRODUCAO ", ""});
  const int lote = fpLayoutVersaoLote == 944 ? 44 : fpLayoutVersaoLote;
  return arquivo + "\r\n" +
         MontarRegistro(kRegistrosUnicredES[1],
                        {banco, "0001", "1", "R", "01", "", std::to_string(lote), "", inscricao, documento, "",
                         c.Agencia(), c.AgenciaDigito, c.Conta(), c.ContaDigito, c.NomeCedente, "",
                         remessa, data, "0", "0", ""});
}

std::string TRUViBancoUnicredES::CaucionadaSegmentoP(TRUViTitulo& titulo) { return DefineCaucionada(titulo); }

std::string TRUViBancoUnicredES::JurosSegmentoP(TRUViTitulo& titulo) {
  return DefineCodigoMoraJuros(titulo) == "5" ? "0" : TRUViBancoUnicredRS::JurosSegmentoP(titulo);
}

void TRUViBancoUnicredES::ProtestoSegmentoP(TRUViTitulo& titulo, std::string& codigo, std::string& dias) {
  codigo = DefineCodigoProtestoNegativacao(titulo);
  dias = "00";
  const int n = InteiroDef(codigo, 0);
  if (n == 1 || n == 2) {
    if (titulo.DiasDeProtesto < 1) throw rtl::Exception("Informar a propriedade DiasDeProtesto !");
    dias = DiasCnab(titulo, titulo.DiasDeProtesto, 2, "DiasDeProtesto");
  } else if (n == 4 || n == 5) {
    if (titulo.DiasDeNegativacao < 1) throw rtl::Exception("Informar a propriedade DiasDeNegativacao !");
    dias = DiasCnab(titulo, titulo.DiasDeNegativacao, 2, "DiasDeNegativacao");
  }
}

std::string TRUViBancoUnicredES::ValorMulta(TRUViTitulo& titulo) {
  if (InteiroDef(DefineCodigoMulta(titulo), 3) == 1 && !titulo.MultaValorFixo) {
    // The fine of a percentage is cut, not rounded, to the cent.
    const long double multa = titulo.ValorDocumento().ToDouble() * titulo.PercentualMulta / 100.0L;
    return std::to_string(static_cast<long long>(multa * 100.0L + 1e-9L));
  }
  return TRUViBancoUnicredRS::ValorMulta(titulo);
}

std::string TRUViBancoUnicredES::GerarRegistroTransacao240(TRUViTitulo& titulo) {
  // Checked before the document number is cut, so a refused title keeps it.
  std::string codigo, dias;
  ProtestoSegmentoP(titulo, codigo, dias);
  if (Cedente().UF == "SC") titulo.NumeroDocumento = BrancosEsquerda(rtl::LeftStr(titulo.NumeroDocumento, 10), 15);
  return TRUViBancoUnicredRS::GerarRegistroTransacao240(titulo);
}

void TRUViBancoUnicredES::GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) {
  const TRestaurar<std::string> nome(fpNome);
  fpNome = NomeCabecalho();
  TRUViBancoClass::GerarRegistroHeader400(numeroRemessa, remessa);
}

void TRUViBancoUnicredES::GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) {
  const TRUViCedente& c = Cedente();
  const TRUViSacado& s = titulo.Sacado;
  std::string nossoNumero, digito;
  MontarNossoNumeroRemessa(titulo, nossoNumero, digito);
  const std::string agencia = std::to_string(InteiroDef(rtl::OnlyNumber(c.Agencia()), 0));
  const std::string conta = std::to_string(InteiroDef(rtl::OnlyNumber(c.Conta()), 0));
  const std::string protesto = DefineCodigoProtestoNegativacao(titulo);
  if (titulo.MultaValorFixo) titulo.CodigoMulta = cmValorFixo;
  const std::string codigoMulta = titulo.PercentualMulta > 0 ? DefineCodigoMulta400(titulo) : "3";
  std::string multa = "0";
  if (titulo.PercentualMulta > 0) {
    const int n = InteiroDef(codigoMulta, 3);
    if (n == 1 && !titulo.MultaValorFixo) multa = ValorMulta(titulo);
    else if (n == 1 || n == 2) multa = std::to_string(rtl::Round(titulo.PercentualMulta * 100.0L));
  }
  const std::string movimento =
      MovimentoDoTitulo(titulo, TipoOcorrenciaToCodRemessa(titulo.OcorrenciaOriginal.Tipo), fpNome);
  const bool protestar = titulo.DataProtesto != 0 && titulo.DiasDeProtesto > 0;
  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegistrosUnicredES[2],
      {"1", agencia, c.AgenciaDigito, conta, c.ContaDigito, "0",
       std::to_string(InteiroDef(rtl::Trim(titulo.Carteira()), 0)), "0", titulo.SeuNumero, "136", "00", "", "0",
       codigoMulta, multa, DefineCodigoMora400(titulo), "N", DefineCaucionada(titulo), "", movimento,
       titulo.SeuNumero, DataCnab(titulo.Vencimento(), "ddmmyy"), Centavos(titulo.ValorDocumento()), "0", "0", "0",
       DefineCodigoDesconto400(titulo), DataCnab(titulo.DataDocumento, "ddmmyy"), "0", protestar ? protesto : "3",
       protestar ? DiasCnab(titulo, titulo.DiasDeProtesto, 2, "DiasDeProtesto") : "0",
       std::to_string(rtl::Round(titulo.ValorMoraJuros * 100.0L)),
       titulo.DataDesconto >= rtl::EncodeDate(2000, 1, 1) ? DataCnab(titulo.DataDesconto, "ddmmyy") : "0",
       Centavos(titulo.ValorDesconto), nossoNumero + digito, "0",
       movimento == "04" ? Centavos(titulo.ValorAbatimento) : "0", DefineTipoInscricaoSacado(titulo),
       Documento(s.CNPJCPF), s.NomeSacado, s.Logradouro + " " + s.Numero, s.Bairro, rtl::OnlyNumber(s.CEP), s.Cidade, s.UF, "",
       std::to_string(remessa.Count() + 1)})));
}

// --- Returns ---------------------------------------------------------------------------------

int TRUViBancoUnicredES::DefinePosicaoNossoNumeroRetorno() {
  return LayoutRemessa() == c240 ? 39 : TRUViBancoUnicredRS::DefinePosicaoNossoNumeroRetorno();
}

std::string TRUViBancoUnicredES::DefineSeuNumeroRetorno(std::string_view linha) { return TextoTrim(linha, 59, 73); }

std::string TRUViBancoUnicredES::DefineNumeroDocumentoRetorno(std::string_view linha) {
  return TextoTrim(linha, 59, 73);
}

std::string TRUViBancoUnicredES::DefinerCnpjCPFRetorno240(std::string_view header) {
  return Inteiro(header, 18, 18) == 1 ? Texto(header, 22, 32) : Texto(header, 19, 32);
}

void TRUViBancoUnicredES::DefineRejeicaoComplementoRetorno(std::string_view linha, TRUViTitulo& titulo) {
  const std::string complemento = TextoTrim(linha, 214, 221);
  titulo.MotivoRejeicaoComando.Add(complemento);
  titulo.DescricaoMotivoRejeicaoComando.Add(CodComplementoMovimento(complemento));
}

void TRUViBancoUnicredES::DefineCanalLiquidacaoRetorno240(std::string_view linha, TRUViTitulo& titulo) {
  titulo.CodigoLiquidacao = Texto(linha, 108, 110);
  titulo.CodigoLiquidacaoDescricao = CodigoLiquidacaoDescricao(static_cast<int>(Inteiro(linha, 108, 110)));
  titulo.ValorOutrasDespesas = rtl::Currency(0);
}

void TRUViBancoUnicredES::LerRetorno240(const TLinhasRetorno& retorno) {
  const TRestaurar<int> tamanho(fpTamanhoMaximoNossoNum);
  fpTamanhoMaximoNossoNum = 19;
  TRUViBancoClass::LerRetorno240(retorno);
}

void TRUViBancoUnicredES::LerRetorno400(const TLinhasRetorno& retorno) {
  TRUViBoleto& boleto = Boleto();
  const std::string_view header = retorno[0];
  if (Inteiro(header, 77, 79, -1) != fpNumero) RetornoDeOutroBanco();
  const std::string codigo = TextoTrim(header, 108, 121);
  const std::string nome = TextoTrim(header, 47, 76);
  boleto.NumeroArquivo = static_cast<int>(Inteiro(header, 101, 107));
  if (Inteiro(header, 95, 100) > 0) boleto.DataArquivo = Data(retorno, header, 95, 97, 99, 2);
  const std::string_view primeira = retorno.Count() > 1 ? retorno[1] : std::string_view();
  const std::string agencia = TextoTrim(primeira, 18, 17 + fpTamanhoAgencia);
  const std::string agenciaDigito = Texto(primeira, 22, 22);
  const std::string conta = TextoTrim(primeira, 23, 30);
  const std::string contaDigito = Texto(primeira, 31, 31);
  const bool fisica = Inteiro(primeira, 2, 3) == 1;
  const std::string documento = fisica ? Texto(primeira, 7, 17) : Texto(primeira, 4, 17);
  ValidarDadosRetorno(agencia, conta);
  TRUViCedente& cedente = Cedente();
  if (!boleto.LeCedenteRetorno && codigo != ZerosEsquerda(cedente.CodigoCedente, 14))
    throw rtl::Exception("Código da Empresa do arquivo inválido");
  cedente.TipoInscricao = fisica ? pFisica : pJuridica;
  if (boleto.LeCedenteRetorno) {
    DocumentoCedenteRetorno(documento);
    cedente.CodigoCedente = codigo;
    cedente.NomeCedente = nome;
    cedente.SetAgencia(agencia);
    cedente.AgenciaDigito = agenciaDigito;
    cedente.SetConta(conta);
    cedente.ContaDigito = contaDigito;
  }

  boleto.ListadeBoletos().Clear();
  const TRestaurar<int> tamanho(fpTamanhoMaximoNossoNum);
  fpTamanhoMaximoNossoNum = 17;
  for (int i = 1; i < retorno.Count() - 1; ++i) {
    const std::string_view linha = retorno[i];
    if (Coluna(linha, 1, 1) != "1") continue;
    TRUViTitulo& t = boleto.CriarTituloNaLista();
    t.SeuNumero = Texto(linha, 280, 305);
    t.NumeroDocumento = Texto(linha, 117, 126);
    const int instrucao = static_cast<int>(Inteiro(linha, 327, 328));
    static constexpr int kDoRetorno[] = {0, 1, 6, 7, 9, 13, 14};
    t.OcorrenciaOriginal.Tipo = std::find(std::begin(kDoRetorno), std::end(kDoRetorno), instrucao) != std::end(kDoRetorno)
                                    ? CodOcorrenciaToTipo(static_cast<int>(Inteiro(linha, 109, 110)))
                                    : CodOcorrenciaToTipoRemessa(instrucao);
    for (int coluna = 319; coluna <= 325; coluna += 2) {
      std::string motivo = Texto(linha, coluna, coluna + 1);
      if (rtl::Trim(motivo).empty()) motivo = "00";
      t.MotivoRejeicaoComando.Add(motivo);
      if (motivo != "00") t.DescricaoMotivoRejeicaoComando.Add(CodComplementoMovimento(motivo));
    }
    if (Inteiro(linha, 111, 116) > 0) t.DataOcorrencia = Data(retorno, linha, 111, 113, 115, 2);
    if (Inteiro(linha, 147, 152) > 0) t.SetVencimento(Data(retorno, linha, 147, 149, 151, 2));
    t.SetValorDocumento(Valor(linha, 153, 165));
    t.ValorAbatimento = Valor(linha, 228, 240);
    t.ValorDesconto = Valor(linha, 241, 253);
    t.ValorMoraJuros = Valor(linha, 267, 279).ToDouble();
    t.ValorRecebido = Valor(linha, 306, 318);
    t.ValorPago = Valor(linha, 254, 266);
    t.ValorDespesaCobranca = Valor(linha, 182, 188);
    t.SetNossoNumero(Texto(linha, 46, boleto.LerNossoNumeroCompleto ? 62 : 61));
    t.Liquidacao.Banco = static_cast<int>(Inteiro(linha, 166, 168, -1));
    t.Liquidacao.Agencia = Texto(linha, 169, 172);
    t.Liquidacao.Origem = "";
    if (Inteiro(linha, 176, 181) > 0) t.DataCredito = Data(retorno, linha, 176, 178, 180, 2);
  }
}

}  // namespace boleto
