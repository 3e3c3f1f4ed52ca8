#include "boleto/bancos/banco_banestes.h"

#include <iterator>
#include <vector>

#include "boleto/banco_class_internal.h"
#include "boleto/boleto.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

// Movement codes of the remittance ("Banestes — Cobrança CNAB 240" note C004 and "CNAB 400"
// positions 109-110); an occurrence without a row has none ("01", refused by the writers).
constexpr TOcorrenciaBanco kMovimentos240Banestes[] = {
    SoEscrita(2, toRemessaBaixar),
    SoEscrita(4, toRemessaConcederAbatimento),
    SoEscrita(5, toRemessaCancelarAbatimento),
    SoEscrita(6, toRemessaAlterarVencimento),
    SoEscrita(7, toRemessaConcederDesconto),
    SoEscrita(8, toRemessaCancelarDesconto),
    SoEscrita(9, toRemessaProtestar),
    SoEscrita(10, toRemessaCancelarInstrucaoProtestoBaixa),
    SoEscrita(11, toRemessaCancelarInstrucaoProtesto),
    SoEscrita(12, toRemessaAlterarJurosMora),
    SoEscrita(13, toRemessaNaoCobrarJurosMora),
    SoEscrita(14, toRemessaAlterarMulta),
    SoEscrita(15, toRemessaDispensarMulta),
    SoEscrita(16, toRemessaAlterarDesconto),
    SoEscrita(18, toRemessaAlterarValorAbatimento),
    SoEscrita(21, toRemessaAlterarNumeroTituloBeneficiario),
    SoEscrita(23, toRemessaAlterarDadosPagador),
    SoEscrita(24, toRemessaAlterarDadosSacadorAvalista),
    SoEscrita(30, toRemessaRecusaAlegacaoPagador),
    SoEscrita(31, toRemessaAlterarOutrosDados),
    SoEscrita(33, toRemessaAlterarDadosRateioCredito),
    SoEscrita(34, toRemessaPedidoCancelamentoDadosRateioCredito),
    SoEscrita(35, toRemessaPedidoDesagendamentoDebietoAutom),
};

constexpr TOcorrenciaBanco kMovimentos400Banestes[] = {
    SoEscrita(2, toRemessaBaixar),
    SoEscrita(4, toRemessaConcederAbatimento),
    SoEscrita(5, toRemessaCancelarAbatimento),
    SoEscrita(6, toRemessaAlterarVencimento),
    SoEscrita(7, toRemessaAlterarUsoEmpresa),
    SoEscrita(8, toRemessaAlterarSeuNumero),
    SoEscrita(9, toRemessaProtestar),
    SoEscrita(10, toRemessaNaoProtestar),
    SoEscrita(11, toRemessaNaoCobrarJurosMora),
    SoEscrita(12, toRemessaConcederDesconto),
    SoEscrita(13, toRemessaCancelarDesconto),
    SoEscrita(14, toRemessaAlterarDesconto),
    SoEscrita(15, toRemessaAlterarMulta),
    SoEscrita(16, toRemessaDispensarMulta),
    SoEscrita(17, toRemessaAlterarJurosMora),
    SoEscrita(18, toRemessaCancelarInstrucaoProtesto),
    SoEscrita(19, toRemessaAlterarValorAbatimento),
    SoEscrita(20, toRemessaCancelarInstrucaoProtestoBaixa),
    SoEscrita(23, toRemessaAlterarDadosPagador),
    SoEscrita(24, toRemessaAlterarDadosSacadorAvalista),
};

constexpr TTabelaOcorrencias kMovimentosEscritosBanestes{
    .Cnab240 = kMovimentos240Banestes,
    .Cnab400 = kMovimentos400Banestes,
    .TipoNaoListado = toRemessaRegistrar,
    .CodigoNaoListado = "01",
};

constexpr TDadosBanco kDadosBanestes{
    .Nome = "Banestes",
    .Numero = 21,
    .Digito = 3,
    .TamanhoMaximoNossoNum = 8,
    .TamanhoAgencia = 3,
    .TamanhoConta = 11,
    .TamanhoCarteira = 2,
    .LayoutVersaoArquivo = 40,
    .LayoutVersaoLote = 40,
    .CodigosMoraAceitos = "01239",
    .Ocorrencias = &kTabelaOcorrenciasBanestes,
    .MovimentosEscritos = &kMovimentosEscritosBanestes,
};

// Motives of the other occurrences (remittance file errors).
constexpr TMotivo kOutrasOcorrenciasBanestes[] = {
    {1, "REMESSA EM DUPLICIDADE"},
    {2, "ERRO NA SEQUÊNCIA DO REGISTRO"},
    {3, "CÓDIGO DO BANCO INVÁLIDO"},
    {4, "CEDENTE NÃO CADASTRADO"},
    {5, "REGISTRO NÃO É HEADER"},
    {6, "ARQUIVO NAO É REMESSA"},
    {7, "SERVIÇO NÃO É COBRANCA"},
    {8, "CONTA CORRENTE DIFERENTE DO REGISTRO HEADER"},
    {9, "CÓDIGO DE OCORRÊNCIA INVÁLIDO"},
    {10, "ERRO NA SEQUÊNCIA DO LOTE"},
    {11, "NÚMERO DO LOTE DO REGISTRO DETALHES DIFERE DO REGISTRO DE HEADER"},
    {12, "FALTA REGISTRO DE TRAILLER DO ARQUIVO"},
    {13, "NÚMERO DO LOTE DO REGISTRO TRAILLER DIFERE DO REGISTRO DE HEADER"},
    {14, "ERRO NA QUANTIDADE DE REGISTRO DO LOTE"},
    {15, "NÚMERO DO LOTE DO REGISTRO TRAILLER INVÁLIDO"},
    {16, "ERRO NA QUANTIDADE DE LOTES DO ARQUIVO"},
    {17, "CÓDIGO DO SEGMENTO FORA DE ORDEM"},
    {18, "CÓDIGO DO REGISTRO FORA DE ORDEM"},
    {19, "CÓDIGO DO REGISTRO INVÁLIDO"},
    {99, "OUTROS MOTIVOS"},
};

}  // namespace

TRUViBancoBanestes::TRUViBancoBanestes(TRUViBanco& owner) : TRUViBancoASBACE(owner, kDadosBanestes) {}

std::string TRUViBancoBanestes::CalcularDigitoVerificador(TRUViTitulo& titulo) {
  const auto digito = [this](const std::string& documento) {
    fpModulo.CalculoPadrao();
    fpModulo.MultiplicadorFinal = 13;
    fpModulo.Documento = documento;
    fpModulo.Calcular();
    return std::to_string(fpModulo.DigitoFinal());
  };
  const std::string nossoNumero = titulo.NossoNumero();
  const std::string primeiro = digito(nossoNumero);
  return primeiro + digito(nossoNumero + primeiro);
}

std::string TRUViBancoBanestes::MontarCampoNossoNumero(TRUViTitulo& titulo) {
  return titulo.NossoNumero() + "-" + CalcularDigitoVerificador(titulo);
}

std::string TRUViBancoBanestes::MontarCampoCodigoCedente(TRUViTitulo&) {
  return Cedente().Agencia() + "/" + Cedente().Conta();
}

std::string TRUViBancoBanestes::CalcularCampoASBACE(TRUViTitulo& titulo) {
  const std::string modalidade = Cedente().Modalidade.empty() ? "4" : Cedente().Modalidade;
  return ChaveASBACE(fpModulo,
                     rtl::Copy(titulo.NossoNumero(), 1, 8) + rtl::Copy(rtl::Trim(Cedente().Conta()), 1, 11) +
                         modalidade + rtl::IntToStrZero(fpNumero, 3),
                     fpNome);
}

std::string TRUViBancoBanestes::CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) {
  std::span<const TMotivo> tabela;
  switch (tipo) {
    case toRetornoAlteracaoDadosRejeitados:
    case toRetornoInstrucaoRejeitada:
    case toRetornoRegistroConfirmado:
    case toRetornoRegistroRecusado:
      tabela = kMotivosRejeicaoASBACE;
      break;
    case toRetornoBaixado:
    case toRetornoLiquidado:
    case toRetornoLiquidadoAposBaixaOuNaoRegistro:
      if (const TMotivo* m = ProcurarMotivo(kMotivosLiquidacaoASBACE, codMotivo)) return std::string(m->Texto);
      tabela = kMotivosBaixaASBACE;
      break;
    case toRetornoDebitoTarifas:
    case toRetornoTarifaOcorrencias:
      tabela = kMotivosTarifaASBACE;
      break;
    case toRetornoOutrasOcorrencias: {
      const TMotivo* m = ProcurarMotivo(kOutrasOcorrenciasBanestes, codMotivo);
      return m ? std::string(m->Texto) : "";
    }
    default:
      return "";
  }
  const TMotivo* m = ProcurarMotivo(tabela, codMotivo);
  return m ? std::string(m->Texto) : MotivoNaoListado(codMotivo, 2);
}

}  // namespace boleto

// --- CNAB 240 and 400 -------------------------------------------------------------------

namespace boleto {

namespace {

// Segment P, CNAB 240 — "Banestes — Cobrança, layout CNAB 240", versão 040.
constexpr TCampoCnab kSegmentoP240Banestes[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 13, '9', "Número sequencial do registro no lote"},
    {14, 14, 'X', "Código do segmento do registro detalhe"},
    {15, 15, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {16, 17, '9', "Código de movimento remessa"},
    {18, 22, '9', "Agência mantenedora da conta"},
    {23, 23, 'X', "Dígito verificador da agência"},
    {24, 35, '9', "Número da conta corrente"},
    {36, 36, 'X', "Dígito verificador da conta"},
    {37, 37, 'X', "Dígito verificador da agência/conta"},
    {38, 47, '9', "Nosso número e dígitos"},
    {48, 57, 'X', "Uso exclusivo do banco"},
    {58, 58, 'X', "Código da carteira"},
    {59, 59, '9', "Forma de cadastramento do título no banco"},
    {60, 60, 'X', "Tipo de documento"},
    {61, 61, '9', "Identificação da emissão do bloqueto"},
    {62, 62, '9', "Identificação da distribuição"},
    {63, 77, 'X', "Número do documento de cobrança"},
    {78, 85, '9', "Data de vencimento do título"},
    {86, 100, '9', "Valor nominal do título"},
    {101, 105, '9', "Agência encarregada da cobrança"},
    {106, 106, '9', "Dígito verificador da agência"},
    {107, 108, '9', "Espécie do título"},
    {109, 109, 'X', "Identificação de título aceito/não aceito"},
    {110, 117, '9', "Data da emissão do título"},
    {118, 118, 'X', "Código do juros de mora"},
    {119, 126, '9', "Data do juros de mora"},
    {127, 141, '9', "Juros de mora por dia/taxa"},
    {142, 142, '9', "Código do desconto 1"},
    {143, 150, '9', "Data do desconto 1"},
    {151, 165, '9', "Valor/percentual a ser concedido"},
    {166, 180, '9', "Valor do IOF a ser recolhido"},
    {181, 195, '9', "Valor do abatimento"},
    {196, 220, 'X', "Identificação do título na empresa"},
    {221, 221, '9', "Código para protesto"},
    {222, 223, '9', "Número de dias para protesto"},
    {224, 224, '9', "Código para baixa/devolução"},
    {225, 227, '9', "Número de dias para baixa/devolução"},
    {228, 229, '9', "Código da moeda"},
    {230, 239, '9', "Número do contrato da operação de crédito"},
    {240, 240, 'X', "Uso exclusivo FEBRABAN/CNAB"},
};

// Segment Q, CNAB 240 — same manual.
constexpr TCampoCnab kSegmentoQ240Banestes[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 13, '9', "Número sequencial do registro no lote"},
    {14, 14, 'X', "Código do segmento do registro detalhe"},
    {15, 15, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {16, 17, '9', "Código de movimento remessa"},
    {18, 18, '9', "Tipo de inscrição do sacado"},
    {19, 33, '9', "Número de inscrição do sacado"},
    {34, 73, 'X', "Nome do sacado"},
    {74, 113, 'X', "Endereço do sacado"},
    {114, 128, 'X', "Bairro do sacado"},
    {129, 136, '9', "CEP do sacado"},
    {137, 151, 'X', "Cidade do sacado"},
    {152, 153, 'X', "Unidade da federação do sacado"},
    {154, 154, '9', "Tipo de inscrição do sacador/avalista"},
    {155, 169, '9', "Número de inscrição do sacador/avalista"},
    {170, 209, 'X', "Nome do sacador/avalista"},
    {210, 212, '9', "Código do banco correspondente na compensação"},
    {213, 218, 'X', "Nosso número no banco correspondente"},
    {219, 222, '9', "Uso do banco"},
    {223, 240, 'X', "Uso exclusivo FEBRABAN/CNAB"},
};

// Segment R, CNAB 240 — same manual.
constexpr TCampoCnab kSegmentoR240Banestes[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 13, '9', "Número sequencial do registro no lote"},
    {14, 14, 'X', "Código do segmento do registro detalhe"},
    {15, 15, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {16, 17, '9', "Código de movimento remessa"},
    {18, 18, '9', "Código do desconto 2"},
    {19, 26, '9', "Data do desconto 2"},
    {27, 41, '9', "Valor/percentual a ser concedido"},
    {42, 42, '9', "Código do desconto 3"},
    {43, 50, '9', "Data do desconto 3"},
    {51, 65, '9', "Valor/percentual a ser concedido"},
    {66, 66, '9', "Código da multa"},
    {67, 74, '9', "Data da multa"},
    {75, 89, '9', "Valor/percentual a ser aplicado"},
    {90, 99, 'X', "Informação do banco ao sacado"},
    {100, 139, 'X', "Mensagem 3"},
    {140, 179, 'X', "Mensagem 4"},
    {180, 199, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {200, 207, '9', "Código de ocorrência do sacado"},
    {208, 210, '9', "Código do banco na conta do débito"},
    {211, 215, '9', "Código da agência do débito"},
    {216, 216, 'X', "Dígito verificador da agência"},
    {217, 228, '9', "Conta corrente para débito"},
    {229, 231, '9', "Dígitos verificadores e aviso para débito automático"},
    {232, 240, 'X', "Uso exclusivo FEBRABAN/CNAB"},
};

// Segment S, CNAB 240 — same manual, printing kind 3.
constexpr TCampoCnab kSegmentoS240Banestes[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 13, '9', "Número sequencial do registro no lote"},
    {14, 14, 'X', "Código do segmento do registro detalhe"},
    {15, 15, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {16, 17, '9', "Código de movimento remessa"},
    {18, 18, '9', "Identificação da impressão"},
    {19, 218, 'X', "Mensagens 5 a 9"},
    {219, 240, 'X', "Uso exclusivo FEBRABAN/CNAB"},
};

// Batch trailer, CNAB 240 — same manual: the totals by carteira sit three columns further on
// than the FEBRABAN form's.
constexpr TCampoCnab kTrailerLote240Banestes[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 17, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {18, 23, '9', "Quantidade de registros do lote"},
    {24, 29, '9', "Quantidade de títulos em cobrança simples"},
    {30, 46, '9', "Valor total dos títulos em carteiras simples"},
    {47, 49, '9', "Zeros"},
    {50, 55, '9', "Quantidade de títulos em cobrança vinculada"},
    {56, 72, '9', "Valor total dos títulos em carteiras vinculadas"},
    {73, 75, '9', "Zeros"},
    {76, 81, '9', "Quantidade de títulos em cobrança caucionada"},
    {82, 98, '9', "Valor total dos títulos em carteiras caucionadas"},
    {99, 101, '9', "Zeros"},
    {102, 107, '9', "Quantidade de títulos em cobrança descontada"},
    {108, 124, '9', "Valor total dos títulos em carteiras descontadas"},
    {125, 127, '9', "Zeros"},
    {128, 240, 'X', "Uso exclusivo FEBRABAN/CNAB"},
};

constexpr TRegistroCnab kRegistros240Banestes[] = {
    {"Header de arquivo", 240, Marca240('0'), kHeaderArquivoFebraban240},
    {"Header de lote", 240, Marca240('1'), kHeaderLoteFebraban240},
    {"Segmento P", 240, Marca240('3', 'P'), kSegmentoP240Banestes},
    {"Segmento Q", 240, Marca240('3', 'Q'), kSegmentoQ240Banestes},
    {"Segmento R", 240, Marca240('3', 'R'), kSegmentoR240Banestes},
    {"Segmento S", 240, Marca240('3', 'S'), kSegmentoS240Banestes},
    {"Trailer de lote", 240, Marca240('5'), kTrailerLote240Banestes},
    {"Trailer de arquivo", 240, Marca240('9'), kTrailerArquivoFebraban240},
};
const TRegistroCnab& kRegHeaderArquivo240Banestes = kRegistros240Banestes[0];
const TRegistroCnab& kRegHeaderLote240Banestes = kRegistros240Banestes[1];
const TRegistroCnab& kRegP240Banestes = kRegistros240Banestes[2];
const TRegistroCnab& kRegQ240Banestes = kRegistros240Banestes[3];
const TRegistroCnab& kRegR240Banestes = kRegistros240Banestes[4];
const TRegistroCnab& kRegS240Banestes = kRegistros240Banestes[5];
const TRegistroCnab& kRegTrailerLote240Banestes = kRegistros240Banestes[6];
const TRegistroCnab& kRegTrailerArquivo240Banestes = kRegistros240Banestes[7];

// The kinds of segment P (positions 107-108), compared exactly, from "01".
constexpr std::string_view kEspecies240Banestes[] = {
    "CH", "DM", "DMI", "DS", "DSI", "DR", "LC", "NCC", "NCE", "NCI", "NCR", "NP",
    "NPR", "TM", "TS", "NS", "RC", "FAT", "ND", "AP", "ME", "PC", "NF", "DD",
};

std::string EspecieBanestes(const std::string& especie) {
  for (std::size_t i = 0; i < std::size(kEspecies240Banestes); ++i)
    if (kEspecies240Banestes[i] == especie) return rtl::IntToStrZero(static_cast<int64_t>(i + 1), 2);
  return "99";
}

// A discount's date, zeros for a discount kind that has none.
std::string DataDescontoBanestes(TRUViTipoDesconto tipo, rtl::TDateTime data) {
  return tipo == tdNaoConcederDesconto || tipo == tdCancelamentoDesconto ? "00000000" : DataCnab(data, "ddmmyyyy");
}

}  // namespace

std::span<const TRegistroCnab> TRUViBancoBanestes::RegistrosCnab() const {
  static const std::vector<TRegistroCnab> registros = ComRegistros400(kRegistros240Banestes);
  return registros;
}

std::string TRUViBancoBanestes::GerarRegistroHeader240(int numeroRemessa) {
  fSequencialRegistro = 0;
  fQuantidadeDesconto = fQuantidadeSimples = fQuantidadeCaucionada = 0;
  fTotalCobrancaDesconto = fTotalCobrancaSimples = fTotalCobrancaCaucionada = 0;
  const TRUViCedente& c = Cedente();
  const rtl::TDateTime agora = Agora();
  const std::string inscricao = c.TipoInscricao == pJuridica ? "2" : "1";
  const std::string documento = Documento(c.CNPJCPF());
  const std::string conta = rtl::OnlyNumber(c.Conta());
  const std::string remessa = std::to_string(numeroRemessa);
  return MontarRegistro(kRegHeaderArquivo240Banestes,
                        {"021", "0000", "0", "", inscricao, documento, "", "00000", "", conta, "0", "0", c.NomeCedente,
                         "BANESTES", "", "1", DataCnab(agora, "ddmmyyyy"), rtl::FormatDateTime("hhnnss", agora),
                         remessa, std::to_string(fpLayoutVersaoArquivo), "00000", "REMESSA", "", ""}) +
         "\r\n" +
         MontarRegistro(kRegHeaderLote240Banestes,
                        {"021", "0001", "1", "R", "01", "", std::to_string(fpLayoutVersaoLote), "", inscricao,
                         documento, "", "00000", "", conta, "0", "", c.NomeCedente, "", "", remessa,
                         DataCnab(agora, "ddmmyyyy"), "00000000", ""});
}

std::string TRUViBancoBanestes::GerarRegistroTransacao240(TRUViTitulo& titulo) {
  const TRUViCedente& c = Cedente();
  const TRUViSacado& s = titulo.Sacado;
  const std::string carteira = titulo.Carteira();
  const int numeroCarteira = InteiroDef(carteira, -1);
  const std::string movimento =
      MovimentoDoTitulo(titulo, TipoOcorrenciaToCodRemessa(titulo.OcorrenciaOriginal.Tipo), fpNome);
  const rtl::TDateTime vencimento = titulo.Vencimento();
  const bool baixa = titulo.DataBaixa > 0 && rtl::DateOf(titulo.DataBaixa) > rtl::DateOf(vencimento);
  const std::string diasBaixa = baixa ? DiasCnab(titulo, DiasEntre(vencimento, titulo.DataBaixa), 3, "DataBaixa") : "000";
  const std::string diasProtesto = DiasCnab(titulo, titulo.DiasDeProtesto, 2, "DiasDeProtesto");
  std::string protesto;
  switch (titulo.CodigoNegativacao) {
    case cnProtestarCorrido: protesto = "1"; break;
    case cnProtestarUteis: protesto = "2"; break;
    case cnNaoProtestar: protesto = "3"; break;
    case cnCancelamento: protesto = "9"; break;
    default: protesto = "0"; break;
  }
  const std::string codigoCarteira = numeroCarteira == 1 || numeroCarteira == 11 ? "1"
                                     : numeroCarteira == 13                      ? "3"
                                                                                 : carteira;
  const std::string emissao = c.ResponEmissao == tbCliEmite ? "2" : c.ResponEmissao == tbBancoEmite ? "1" : "4";
  const std::string avalista = s.SacadoAvalista.Pessoa == pFisica     ? "1"
                               : s.SacadoAvalista.Pessoa == pJuridica ? "2"
                                                                      : "0";

  // The carteira totals count the title once its four segments are built.
  const auto sequencia = [this] { return std::to_string(++fSequencialRegistro); };
  std::string registros = MontarRegistro(
      kRegP240Banestes,
      {"021", "0001", "3", sequencia(), "P", "", movimento, "00000", "", rtl::OnlyNumber(c.Conta()), "0", "",
       titulo.NossoNumero() + CalcularDigitoVerificador(titulo), "", codigoCarteira, "1", "", emissao,
       titulo.CarteiraEnvio == tceCedente ? "2" : "1", titulo.NumeroDocumento, DataCnab(vencimento, "ddmmyyyy"),
       Centavos(titulo.ValorDocumento()), "00000", "0", EspecieBanestes(titulo.EspecieDoc),
       titulo.Aceite == atSim ? "A" : "N", DataCnab(titulo.DataDocumento, "ddmmyyyy"), rtl::Copy(titulo.CodigoMora(), 1, 1),
       titulo.CodigoMora() == "3" ? "00000000" : DataCnab(titulo.DataMoraJuros, "ddmmyyyy"),
       Centavos(titulo.ValorMoraJuros), TipoDescontoToString(titulo.TipoDesconto),
       DataDescontoBanestes(titulo.TipoDesconto, titulo.DataDesconto), Centavos(titulo.ValorDesconto),
       Centavos(titulo.ValorIOF), Centavos(titulo.ValorAbatimento), titulo.SeuNumero, protesto, diasProtesto,
       baixa ? "1" : "2", diasBaixa, "09", "0", ""});
  registros += "\r\n" + MontarRegistro(kRegQ240Banestes,
                                        {"021", "0001", "3", sequencia(), "Q", "", movimento,
                                         s.Pessoa == pJuridica ? "2" : "1", Documento(s.CNPJCPF), s.NomeSacado,
                                         s.Logradouro, s.Bairro, rtl::OnlyNumber(s.CEP), s.Cidade, s.UF, avalista,
                                         Documento(s.SacadoAvalista.CNPJCPF), s.SacadoAvalista.NomeAvalista, "000", "",
                                         "0000", ""});
  registros += "\r\n" + MontarRegistro(kRegR240Banestes,
                                        {"021", "0001", "3", sequencia(), "R", "", movimento,
                                         TipoDescontoToString(titulo.TipoDesconto2),
                                         DataDescontoBanestes(titulo.TipoDesconto2, titulo.DataDesconto2),
                                         Centavos(titulo.ValorDesconto2), "0", "0", "0",
                                         titulo.CodigoMulta == cmValorFixo ? "1" : "2",
                                         DataCnab(titulo.DataMulta, "ddmmyyyy"),
                                         std::to_string(rtl::Round(titulo.PercentualMulta * 100.0L)), "",
                                         LinhasMensagem(titulo.Mensagem, 1, 1), LinhasMensagem(titulo.Mensagem, 2, 2),
                                         "", "0", "0", "0", "", "0", "000", ""});
  registros += "\r\n" + MontarRegistro(kRegS240Banestes, {"021", "0001", "3", sequencia(), "S", "", movimento, "3",
                                                           LinhasMensagem(titulo.Mensagem, 1, 5), ""});
  if (carteira == "01") {
    ++fQuantidadeDesconto;
    fTotalCobrancaDesconto += titulo.ValorDocumento().ToDouble();
  } else if (carteira == "13" || numeroCarteira == 3) {
    ++fQuantidadeCaucionada;
    fTotalCobrancaCaucionada += titulo.ValorDocumento().ToDouble();
  } else {
    ++fQuantidadeSimples;
    fTotalCobrancaSimples += titulo.ValorDocumento().ToDouble();
  }
  return registros;
}

std::string TRUViBancoBanestes::GerarRegistroTrailler240(rtl::TStringList&) {
  return MontarRegistro(kRegTrailerLote240Banestes,
                        {"021", "0001", "5", "", std::to_string(fSequencialRegistro + 2),
                         std::to_string(fQuantidadeSimples), Centavos(fTotalCobrancaSimples), "0", "0", "0", "0",
                         std::to_string(fQuantidadeCaucionada), Centavos(fTotalCobrancaCaucionada), "0",
                         std::to_string(fQuantidadeDesconto), Centavos(fTotalCobrancaDesconto), "0", ""}) +
         "\r\n" + MontarRegistro(kRegTrailerArquivo240Banestes, {"021", "9999", "9", "", "0", "0", "0", ""});
}

void TRUViBancoBanestes::GerarRegistroHeader400(int, rtl::TStringList& remessa) {
  Header400ASBACE(ContaBanestes400(), remessa);
}

std::string TRUViBancoBanestes::ContaBanestes400() const {
  return rtl::OnlyNumber(rtl::Copy(rtl::Trim(Cedente().Conta()), 2, 11) + rtl::Trim(Cedente().ContaDigito));
}

void TRUViBancoBanestes::GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) {
  TDetalhe400 d;
  d.Conta = ContaBanestes400();
  d.NossoNumero8 = rtl::Copy(titulo.NossoNumero(), 1, 8);
  d.DigitoNosso = CalcularDigitoVerificador(titulo);
  d.Movimento = MovimentoDoTitulo(titulo, TipoOcorrenciaToCodRemessa(titulo.OcorrenciaOriginal.Tipo), fpNome);
  d.CodigoMora = titulo.CodigoMoraJuros == cjValorDia ? "0" : "1";
  Detalhe400ASBACE(titulo, d, remessa);
}

void TRUViBancoBanestes::LerRetorno400(const TLinhasRetorno& retorno) { LerRetorno400ASBACE(retorno, 319, 5, true); }

void TRUViBancoBanestes::LerRetorno240(const TLinhasRetorno& retorno) {
  TRUViBoleto& boleto = Boleto();
  if (retorno.Count() == 0) throw rtl::Exception(boleto.NomeArqRetorno + " está vazio.");
  TRUViCedente& cedente = Cedente();
  TRUViTitulo* titulo = nullptr;
  for (int i = 0; i < retorno.Count(); ++i) {
    const std::string_view linha = retorno[i];
    if (linha.size() != 240) continue;
    const std::string_view tipo = Coluna(linha, 8, 8);
    if (tipo == "0") {
      if (Inteiro(linha, 1, 3, -1) != fpNumero)
        throw rtl::Exception(boleto.NomeArqRetorno + " não é um arquivo do " + fpNome);
      if (!boleto.LeCedenteRetorno) {
        if (Inteiro(linha, 19, 32, -2) != rtl::StrToInt64Def(Documento(cedente.CNPJCPF()), -1))
          throw rtl::Exception("CNPJ\\CPF do arquivo inválido.");
        if (Inteiro(linha, 59, 70, -2) != rtl::StrToInt64Def(rtl::OnlyNumber(cedente.Conta()), -1))
          throw rtl::Exception("Conta do arquivo inválida.");
      } else {
        cedente.SetConta(std::to_string(Inteiro(linha, 59, 70)));
        cedente.NomeCedente = Texto(linha, 73, 102);
        const bool fisica = Coluna(linha, 18, 18) == "1";
        cedente.TipoInscricao = fisica ? pFisica : pJuridica;
        DocumentoCedenteRetorno(fisica ? Texto(linha, 22, 32) : Texto(linha, 19, 32));
      }
      const rtl::TDateTime data = Data(retorno, linha, 144, 146, 148, 4);
      boleto.DataArquivo = data != 0 ? data : rtl::Date();
      boleto.ListadeBoletos().Clear();
      titulo = nullptr;
    } else if (tipo == "1") {
      if (Coluna(linha, 9, 9) != "T") throw rtl::Exception(boleto.NomeArqRetorno + " não é um arquivo de retorno.");
    } else if (tipo == "3" && Coluna(linha, 14, 14) == "T") {
      TRUViTitulo& t = boleto.CriarTituloNaLista();
      titulo = &t;
      t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(static_cast<int>(Inteiro(linha, 16, 17)));
      t.SetNossoNumero(Texto(linha, 38, 45));
      t.SetCarteira(Texto(linha, 58, 58));
      t.NumeroDocumento = Texto(linha, 59, 73);
      const rtl::TDateTime vencimento = Data(retorno, linha, 74, 76, 78, 4);
      t.SetVencimento(vencimento != 0 ? vencimento : boleto.DataArquivo);
      t.SetValorDocumento(Valor(linha, 82, 96));
      t.SeuNumero = Texto(linha, 106, 130);
      const std::string_view pessoa = Coluna(linha, 133, 133);
      t.Sacado.Pessoa = pessoa == "1" ? pFisica : pessoa == "2" ? pJuridica : pOutras;
      t.Sacado.CNPJCPF = pessoa == "1"   ? Texto(linha, 138, 148)
                         : pessoa == "2" ? Texto(linha, 135, 148)
                                         : TextoTrim(linha, 134, 148);
      t.Sacado.NomeSacado = Texto(linha, 149, 188);
      t.ValorDespesaCobranca = Valor(linha, 199, 213);
      for (int coluna = 214; coluna <= 220; coluna += 2) {
        const std::string motivo = Texto(linha, coluna, coluna + 1);
        if (rtl::Trim(motivo).empty()) continue;
        t.MotivoRejeicaoComando.Add(motivo);
        t.DescricaoMotivoRejeicaoComando.Add(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, InteiroDef(motivo, 0)));
      }
      const int especie = static_cast<int>(Inteiro(linha, 222, 223));
      t.EspecieDoc = especie >= 1 && especie <= static_cast<int>(std::size(kEspecies240Banestes))
                         ? std::string(kEspecies240Banestes[especie - 1])
                     : especie == 32 ? "BDP"
                                     : "";
    } else if (tipo == "3" && Coluna(linha, 14, 14) == "U" && titulo) {
      LerValoresSegmentoU(linha, *titulo);
      const rtl::TDateTime ocorrencia = Data(retorno, linha, 138, 140, 142, 4);
      titulo->DataOcorrencia = ocorrencia != 0 ? ocorrencia : boleto.DataArquivo;
    }
  }
}

}  // namespace boleto
