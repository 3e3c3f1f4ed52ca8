#include "boleto/bancos/banco_banese.h"

#include <iterator>
#include <vector>

#include "boleto/banco_class_internal.h"
#include "boleto/boleto.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

// Movement codes of the CNAB 400 detail (positions 109-110); the CNAB 240 segments have none
// but the entry's "01".
constexpr TOcorrenciaBanco kMovimentos400Banese[] = {
    SoEscrita(2, toRemessaBaixar),
    SoEscrita(4, toRemessaConcederAbatimento),
    SoEscrita(5, toRemessaCancelarAbatimento),
    SoEscrita(6, toRemessaAlterarVencimento),
    SoEscrita(8, toRemessaAlterarNumeroControle),
    SoEscrita(9, toRemessaProtestar),
    SoEscrita(18, toRemessaCancelarInstrucaoProtesto),
    SoEscrita(20, toRemessaCancelarInstrucaoProtestoBaixa),
    SoEscrita(31, toRemessaOutrasOcorrencias),
};

constexpr TTabelaOcorrencias kMovimentosEscritosBanese{
    .Cnab400 = kMovimentos400Banese,
    .TipoNaoListado = toRemessaRegistrar,
    .CodigoNaoListado = "01",
};

constexpr TDadosBanco kDadosBanese{
    .Nome = "Banese",
    .Numero = 47,
    .Digito = 7,
    .TamanhoMaximoNossoNum = 9,
    .TamanhoAgencia = 2,
    .TamanhoConta = 9,
    .TamanhoCarteira = 2,
    .Ocorrencias = &kTabelaOcorrenciasBanese,
    .MovimentosEscritos = &kMovimentosEscritosBanese,
};

constexpr TMotivo kCanaisLiquidacaoBanese[] = {
    {2, "Casa Lotérica"},
    {3, "Agências CAIXA"},
    {4, "Compensação Eletrônica"},
    {5, "Compensação Convencional"},
    {6, "Internet Banking"},
    {7, "Correspondente Bancário"},
    {8, "Em Cartório"},
};

}  // namespace

TRUViBancoBanese::TRUViBancoBanese(TRUViBanco& owner) : TRUViBancoASBACE(owner, kDadosBanese) {}

std::string TRUViBancoBanese::NossoNumero8(TRUViTitulo& titulo) const {
  const std::string numero = titulo.NossoNumero();
  if (SemZerosEsquerda(numero).size() > 8)
    throw ERUViBoleto("Nosso número do " + fpNome + " com mais de 8 dígitos: " + numero);
  return ZerosEsquerda(SemZerosEsquerda(numero), 8);
}

std::string TRUViBancoBanese::ContaComDigito() const {
  const std::string conta = SemZerosEsquerda(rtl::Trim(Cedente().Conta()));
  if (conta.size() > 8) throw ERUViBoleto("Conta do " + fpNome + " com mais de 8 dígitos: " + Cedente().Conta());
  return rtl::Trim(ZerosEsquerda(std::to_string(rtl::StrToInt64Def(conta, 0)), 8) + Cedente().ContaDigito);
}

std::string TRUViBancoBanese::CalcularDigitoVerificador(TRUViTitulo& titulo) {
  fpModulo.CalculoPadrao();
  fpModulo.Documento = ZerosEsquerda(Cedente().Agencia(), 3) + NossoNumero8(titulo);
  fpModulo.Calcular();
  return std::to_string(fpModulo.DigitoFinal());
}

std::string TRUViBancoBanese::MontarCampoNossoNumero(TRUViTitulo& titulo) {
  const std::string digito = rtl::Trim(CalcularDigitoVerificador(titulo));
  const int64_t numero = rtl::StrToInt64Def(rtl::Trim(titulo.NossoNumero()) + digito, 0);
  return rtl::IntToStrZero(numero, fpTamanhoMaximoNossoNum);
}

std::string TRUViBancoBanese::MontarCampoCodigoCedente(TRUViTitulo&) {
  return Cedente().Agencia() + "/" + ContaComDigito();
}

std::string TRUViBancoBanese::CalcularCampoASBACE(TRUViTitulo& titulo) {
  return ChaveASBACE(fpModulo,
                     rtl::Trim(Cedente().Agencia()) + rtl::Copy(ContaComDigito(), 1, fpTamanhoConta) +
                         rtl::Trim(MontarCampoNossoNumero(titulo)) + rtl::IntToStrZero(fpNumero, 3),
                     fpNome);
}

std::string TRUViBancoBanese::NossoNumeroSemFormatacao(TRUViTitulo& titulo) const {
  return rtl::OnlyNumber(titulo.NossoNumero());
}

std::string TRUViBancoBanese::CodigoLiquidacao_Descricao(int codigo) const {
  const TMotivo* m = ProcurarMotivo(kCanaisLiquidacaoBanese, codigo);
  return m ? std::string(m->Texto) : "";
}

std::string TRUViBancoBanese::CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) {
  std::span<const TMotivo> tabela;
  switch (tipo) {
    case toRetornoBaixado: tabela = kMotivosBaixaASBACE; break;
    case toRetornoLiquidado: tabela = kMotivosLiquidacaoASBACE; break;
    case toRetornoTarifaOcorrencias: tabela = kMotivosTarifaASBACE; break;
    case toRetornoRegistroRecusado:
    case toRetornoEntradaRejeitadaCarne: tabela = kMotivosRejeicaoASBACE.first(68); break;
    default: return "";
  }
  const TMotivo* m = ProcurarMotivo(tabela, codMotivo);
  return m ? std::string(m->Texto) : MotivoNaoListado(codMotivo, 2);
}

}  // namespace boleto

// --- CNAB 240 and 400 -------------------------------------------------------------------

namespace boleto {

namespace {

// File header, CNAB 240 — "Banese — Cobrança, layout CNAB 240", versão 101.
constexpr TCampoCnab kHeaderArquivo240Banese[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 17, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {18, 18, '9', "Tipo de inscrição da empresa"},
    {19, 32, '9', "Número de inscrição da empresa"},
    {33, 52, '9', "Código do convênio no banco"},
    {53, 57, '9', "Agência mantenedora da conta"},
    {58, 58, '9', "Dígito verificador da agência"},
    {59, 70, '9', "Número da conta corrente"},
    {71, 71, '9', "Dígito verificador da conta"},
    {72, 72, 'X', "Dígito verificador da agência/conta"},
    {73, 102, 'X', "Nome da empresa"},
    {103, 132, 'X', "Nome do banco"},
    {133, 142, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {143, 143, '9', "Código remessa/retorno"},
    {144, 151, '9', "Data de geração do arquivo"},
    {152, 157, '9', "Hora de geração do arquivo"},
    {158, 163, '9', "Número sequencial do arquivo"},
    {164, 166, '9', "Número da versão do layout do arquivo"},
    {167, 171, '9', "Densidade de gravação do arquivo"},
    {172, 191, 'X', "Para uso reservado do banco"},
    {192, 211, 'B', "Para uso reservado da empresa"},
    {212, 240, 'X', "Uso exclusivo FEBRABAN/CNAB"},
};

constexpr TCampoCnab kHeaderLote240Banese[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 9, 'X', "Tipo de operação"},
    {10, 11, '9', "Tipo de serviço"},
    {12, 13, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {14, 16, '9', "Número da versão do layout do lote"},
    {17, 17, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {18, 18, '9', "Tipo de inscrição da empresa"},
    {19, 33, '9', "Número de inscrição da empresa"},
    {34, 53, '9', "Código do convênio no banco"},
    {54, 58, '9', "Agência mantenedora da conta"},
    {59, 59, '9', "Dígito verificador da agência"},
    {60, 71, '9', "Número da conta corrente"},
    {72, 72, '9', "Dígito verificador da conta"},
    {73, 73, 'X', "Dígito verificador da agência/conta"},
    {74, 103, 'B', "Nome da empresa"},
    {104, 183, 'X', "Mensagens"},
    {184, 191, '9', "Número remessa/retorno"},
    {192, 199, '9', "Data de gravação remessa/retorno"},
    {200, 207, '9', "Data do crédito"},
    {208, 240, 'X', "Uso exclusivo FEBRABAN/CNAB"},
};

constexpr TCampoCnab kSegmentoP240Banese[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 13, '9', "Número sequencial do registro no lote"},
    {14, 14, 'X', "Código do segmento do registro detalhe"},
    {15, 15, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {16, 17, '9', "Código de movimento remessa"},
    {18, 22, '9', "Agência mantenedora da conta"},
    {23, 23, '9', "Dígito verificador da agência"},
    {24, 35, '9', "Número da conta corrente"},
    {36, 36, '9', "Dígito verificador da conta"},
    {37, 37, 'X', "Dígito verificador da agência/conta"},
    {38, 57, '9', "Identificação do título no banco"},
    {58, 62, '9', "Carteira, cadastramento, documento, emissão e distribuição"},
    {63, 77, 'X', "Número do documento de cobrança"},
    {78, 85, '9', "Data de vencimento do título"},
    {86, 100, '9', "Valor nominal do título"},
    {101, 105, '9', "Agência encarregada da cobrança"},
    {106, 106, 'X', "Dígito verificador da agência"},
    {107, 108, 'B', "Espécie do título"},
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
    {196, 220, '9', "Identificação do título na empresa"},
    {221, 221, '9', "Código para protesto"},
    {222, 223, '9', "Número de dias para protesto"},
    {224, 224, '9', "Código para baixa/devolução"},
    {225, 227, '9', "Número de dias para baixa/devolução"},
    {228, 229, '9', "Código da moeda"},
    {230, 239, '9', "Número do contrato da operação de crédito"},
    {240, 240, '9', "Uso livre banco/empresa"},
};

constexpr TCampoCnab kSegmentoQ240Banese[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 13, '9', "Número sequencial do registro no lote"},
    {14, 14, 'X', "Código do segmento do registro detalhe"},
    {15, 15, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {16, 17, '9', "Código de movimento remessa"},
    {18, 18, '9', "Tipo de inscrição do sacado"},
    {19, 33, '9', "Número de inscrição do sacado"},
    {34, 73, 'B', "Nome do sacado"},
    {74, 113, 'B', "Endereço do sacado"},
    {114, 128, 'B', "Bairro do sacado"},
    {129, 136, '9', "CEP do sacado"},
    {137, 151, 'B', "Cidade do sacado"},
    {152, 153, 'B', "UF do sacado"},
    {154, 154, '9', "Tipo de inscrição do sacador/avalista"},
    {155, 169, '9', "Número de inscrição do sacador/avalista"},
    {170, 209, 'B', "Nome do sacador/avalista"},
    {210, 212, '9', "Código do banco correspondente na compensação"},
    {213, 232, '9', "Nosso número no banco correspondente"},
    {233, 240, 'X', "Uso exclusivo FEBRABAN/CNAB"},
};

constexpr TCampoCnab kSegmentoR240Banese[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 13, '9', "Número sequencial do registro no lote"},
    {14, 14, 'X', "Código do segmento do registro detalhe"},
    {15, 15, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {16, 17, '9', "Código de movimento remessa"},
    {18, 65, '9', "Descontos 2 e 3"},
    {66, 66, '9', "Código da multa"},
    {67, 74, '9', "Data da multa"},
    {75, 89, '9', "Valor/percentual a ser aplicado"},
    {90, 199, 'X', "Informação ao sacado e mensagens"},
    {200, 228, '9', "Ocorrência e débito automático"},
    {229, 230, 'X', "Aviso para débito automático"},
    {231, 231, '9', "Código de ocorrência do sacado"},
    {232, 240, 'X', "Uso exclusivo FEBRABAN/CNAB"},
};

constexpr TCampoCnab kTrailerLote240Banese[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 17, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {18, 23, '9', "Quantidade de registros do lote"},
    {24, 29, '9', "Quantidade de títulos em cobrança"},
    {30, 46, '9', "Valor total dos títulos em carteiras"},
    {47, 115, '9', "Totais das demais carteiras"},
    {116, 240, 'X', "Uso exclusivo FEBRABAN/CNAB"},
};

constexpr TCampoCnab kTrailerArquivo240Banese[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 17, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {18, 23, '9', "Quantidade de lotes do arquivo"},
    {24, 29, '9', "Quantidade de registros do arquivo"},
    {30, 35, '9', "Quantidade de contas para conciliação"},
    {36, 240, 'X', "Uso exclusivo FEBRABAN/CNAB"},
};

const TRegistroCnab kRegistros240Banese[] = {
    {"Header de arquivo", 240, Marca240('0'), kHeaderArquivo240Banese},
    {"Header de lote", 240, Marca240('1'), kHeaderLote240Banese},
    {"Segmento P", 240, Marca240('3', 'P'), kSegmentoP240Banese},
    {"Segmento Q", 240, Marca240('3', 'Q'), kSegmentoQ240Banese},
    {"Segmento R", 240, Marca240('3', 'R'), kSegmentoR240Banese},
    {"Trailer de lote", 240, Marca240('5'), kTrailerLote240Banese},
    {"Trailer de arquivo", 240, Marca240('9'), kTrailerArquivo240Banese},
};

// The kinds of segment P (positions 107-108), compared without regard to case, from "01".
constexpr std::string_view kEspecies240Banese[] = {
    "CH", "DM", "DMI", "DS", "DSI", "DR", "LC", "NCC", "NCE", "NCI", "NCR", "NP", "NPR",
    "TM", "TS", "NS", "RC", "FAT", "ND", "AP", "ME", "PC", "NF", "DD", "CPR",
};

std::string EspecieBanese(const std::string& especie) {
  const std::string e = rtl::UpperCase(rtl::Trim(especie));
  for (std::size_t i = 0; i < std::size(kEspecies240Banese); ++i)
    if (kEspecies240Banese[i] == e) return rtl::IntToStrZero(static_cast<int64_t>(i + 1), 2);
  return "99";
}

// A text the record right-aligns, cut to its field.
std::string Alinhado(const std::string& texto, int largura) { return rtl::Copy(texto, 1, largura); }

}  // namespace

std::span<const TRegistroCnab> TRUViBancoBanese::RegistrosCnab() const {
  static const std::vector<TRegistroCnab> registros = ComRegistros400(kRegistros240Banese);
  return registros;
}

std::string TRUViBancoBanese::GerarRegistroHeader240(int numeroRemessa) {
  fValorTotalDocs = 0;
  fQtRegLote = fRegLote = 0;
  const TRUViCedente& c = Cedente();
  const rtl::TDateTime agora = Agora();
  const std::string inscricao = c.TipoInscricao == pFisica ? "1" : "2";
  const std::string documento = Documento(c.CNPJCPF());
  const std::string agencia = rtl::OnlyNumber(c.Agencia());
  const std::string agenciaDigito = c.AgenciaDigito.empty() ? "0" : c.AgenciaDigito;
  const std::string contaDigito = c.ContaDigito.empty() ? "0" : c.ContaDigito;
  const std::string remessa = std::to_string(numeroRemessa);
  return MontarRegistro(kRegistros240Banese[0],
                        {"047", "0000", "0", "", inscricao, documento, c.Convenio, agencia, agenciaDigito, c.Conta(),
                         contaDigito, "", c.NomeCedente, "BANESE", "", "1", DataCnab(agora, "ddmmyyyy"),
                         rtl::FormatDateTime("hhnnss", agora), remessa, "101", "00000", "",
                         Boleto().Homologacao ? "REMESSA-TESTE" : "REMESSA-PRODUCAO", ""}) +
         "\r\n" +
         MontarRegistro(kRegistros240Banese[1],
                        {"047", "0001", "1", "R", "01", "", "060", "", inscricao, documento, c.Convenio, agencia,
                         agenciaDigito, c.Conta(), contaDigito, "", Alinhado(c.NomeCedente, 30), "", remessa,
                         DataCnab(agora, "ddmmyyyy"), "0", ""});
}

std::string TRUViBancoBanese::GerarRegistroTransacao240(TRUViTitulo& titulo) {
  const TRUViCedente& c = Cedente();
  const TRUViSacado& s = titulo.Sacado;
  const std::string movimento =
      MovimentoDoTitulo(titulo, TipoOcorrenciaToCodRemessa(titulo.OcorrenciaOriginal.Tipo), fpNome);
  const rtl::TDateTime vencimento = titulo.Vencimento();
  // The first two digits of the own number are not sent: they must be zeros.
  const std::string nossoNumero = NossoNumeroSemFormatacao(titulo);
  if (rtl::Copy(nossoNumero, 1, 2).find_first_not_of('0') != std::string::npos)
    throw ERUViBoleto("Remessa CNAB 240 do " + fpNome + ", " + IdentificacaoTitulo(titulo) +
                      ": o nosso número não cabe nos 7 dígitos do segmento P");
  const bool mora = titulo.ValorMoraJuros > 0;
  const std::string codigoMora = mora && titulo.CodigoMora().empty() ? "1"
                                 : titulo.CodigoMora().empty()       ? "3"
                                                                     : rtl::Copy(titulo.CodigoMora(), 1, 1);
  const bool desconto = titulo.ValorDesconto > rtl::Currency(0);
  const bool protesto = titulo.DataProtesto != 0 && titulo.DiasDeProtesto > 0;
  const bool baixa = titulo.DataBaixa != 0 && rtl::DateOf(titulo.DataBaixa) > rtl::DateOf(vencimento);
  const bool codigoBaixa1 =
      titulo.DataProtesto == 0 || rtl::DateOf(titulo.DataProtesto) <= rtl::DateOf(vencimento) || baixa;
  const bool multa = titulo.PercentualMulta > 0;
  const rtl::TDateTime dataMulta = titulo.DataMulta > 0 ? titulo.DataMulta : rtl::IncDay(vencimento, 1);
  const std::string avalista = s.SacadoAvalista.NomeAvalista.empty()    ? "0"
                               : s.SacadoAvalista.Pessoa == pJuridica ? "2"
                                                                      : "1";
  const std::string endereco = s.Logradouro + " " + s.Numero + " " + s.Complemento;

  fValorTotalDocs += titulo.ValorDocumento().ToDouble();
  const std::string sequencia = std::to_string(++fRegLote);
  std::string registros = MontarRegistro(
      kRegistros240Banese[2],
      {"047", "0001", "3", sequencia, "P", "", movimento, rtl::OnlyNumber(c.Agencia()),
       c.AgenciaDigito.empty() ? "0" : c.AgenciaDigito, c.Conta(), c.ContaDigito.empty() ? "0" : c.ContaDigito, "",
       rtl::Copy(nossoNumero, 3, 17), "11122", titulo.NumeroDocumento, DataCnab(vencimento, "ddmmyyyy"),
       Centavos(titulo.ValorDocumento()), "00000", "", EspecieBanese(titulo.EspecieDoc),
       titulo.Aceite == atSim ? "A" : "N", DataCnab(titulo.DataDocumento, "ddmmyyyy"), codigoMora,
       mora && titulo.DataMoraJuros != 0 ? DataCnab(titulo.DataMoraJuros, "ddmmyyyy") : "0",
       mora ? Centavos(titulo.ValorMoraJuros) : "0", desconto ? "1" : "0",
       desconto ? DataCnab(titulo.DataDesconto, "ddmmyyyy") : "0", desconto ? Centavos(titulo.ValorDesconto) : "0",
       Centavos(titulo.ValorIOF), Centavos(titulo.ValorAbatimento),
       titulo.SeuNumero.empty() ? titulo.NumeroDocumento : titulo.SeuNumero, protesto ? "1" : "3",
       protesto ? DiasCnab(titulo, titulo.DiasDeProtesto, 2, "DiasDeProtesto") : "0", codigoBaixa1 ? "1" : "2",
       baixa ? DiasCnab(titulo, DiasEntre(vencimento, titulo.DataBaixa), 3, "DataBaixa") : "060", "09", "0", "1"});
  registros += "\r\n" + MontarRegistro(kRegistros240Banese[3],
                                        {"047", "0001", "3", sequencia, "Q", "", movimento,
                                         s.Pessoa == pJuridica ? "2" : "1", Documento(s.CNPJCPF),
                                         Alinhado(s.NomeSacado, 40), Alinhado(endereco, 40), Alinhado(s.Bairro, 15),
                                         rtl::OnlyNumber(s.CEP), Alinhado(s.Cidade, 15), Alinhado(s.UF, 2), avalista,
                                         Documento(s.SacadoAvalista.CNPJCPF),
                                         Alinhado(s.SacadoAvalista.NomeAvalista, 40), "0", "0", ""});
  registros += "\r\n" + MontarRegistro(kRegistros240Banese[4],
                                        {"047", "0001", "3", sequencia, "R", "", movimento, "0",
                                         multa ? (titulo.MultaValorFixo ? "1" : "2") : "0",
                                         multa ? DataCnab(dataMulta, "ddmmyyyy") : "0",
                                         multa ? std::to_string(rtl::Round(titulo.PercentualMulta * 100.0L)) : "0",
                                         "", "0", "", "0", ""});
  fQtRegLote += 3;
  return registros;
}

std::string TRUViBancoBanese::GerarRegistroTrailler240(rtl::TStringList& remessa) {
  const std::string registros =
      MontarRegistro(kRegistros240Banese[5], {"047", "0001", "5", "", std::to_string(fQtRegLote + 2),
                                              std::to_string(remessa.Count() - 1), Centavos(fValorTotalDocs), "0", ""}) +
      "\r\n" +
      MontarRegistro(kRegistros240Banese[6], {"047", "9999", "9", "", "1", std::to_string(fQtRegLote + 4), "0", ""});
  fValorTotalDocs = 0;
  fQtRegLote = fRegLote = 0;
  return registros;
}

std::string TRUViBancoBanese::Conta400() const { return rtl::OnlyNumber(rtl::Copy(rtl::Trim(Cedente().Conta()), 1, 11)); }

void TRUViBancoBanese::GerarRegistroHeader400(int, rtl::TStringList& remessa) { Header400ASBACE(Conta400(), remessa); }

void TRUViBancoBanese::GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) {
  TDetalhe400 d;
  d.Conta = Conta400();
  // The digit is of the last 8 digits; those are the ones the record carries.
  d.NossoNumero8 = NossoNumero8(titulo);
  d.DigitoNosso = CalcularDigitoVerificador(titulo);
  d.Movimento = MovimentoDoTitulo(titulo, TipoOcorrenciaToCodRemessa(titulo.OcorrenciaOriginal.Tipo), fpNome);
  d.CodigoMora = titulo.ValorMoraJuros > 0 ? "0" : "9";
  Detalhe400ASBACE(titulo, d, remessa);
}

void TRUViBancoBanese::LerRetorno400(const TLinhasRetorno& retorno) { LerRetorno400ASBACE(retorno, 378, 4, false); }

void TRUViBancoBanese::LerRetorno240(const TLinhasRetorno& retorno) {
  TRUViBoleto& boleto = Boleto();
  const std::string_view header = retorno[0];
  if (Coluna(header, 1, 3) != "047") RetornoDeOutroBanco();
  const std::string nome = TextoTrim(header, 73, 102);
  const std::string agencia = TextoTrim(header, 53, 57);
  const std::string conta = TextoTrim(header, 59, 63);
  const std::string digito = Texto(header, 64, 64);
  boleto.NumeroArquivo = static_cast<int>(Inteiro(header, 158, 163));
  const std::string_view lote = retorno[1];
  boleto.DataArquivo = Data(retorno, lote, 192, 194, 198, 2);
  boleto.DataCreditoLanc = Data(retorno, lote, 200, 202, 206, 2);
  TRUViCedente& cedente = Cedente();
  const std::string documento = cedente.TipoInscricao == pJuridica ? rtl::RightStr(TextoTrim(lote, 19, 33), 14)
                                                                   : rtl::RightStr(TextoTrim(lote, 23, 33), 11);
  ValidarDadosRetorno(agencia, conta + digito, true, documento);
  if (boleto.LeCedenteRetorno) {
    cedente.NomeCedente = nome;
    cedente.TipoInscricao = Coluna(lote, 18, 18) == "1" ? pFisica : pJuridica;
    DocumentoCedenteRetorno(documento);
    cedente.SetAgencia(agencia);
    cedente.SetConta(conta);
    cedente.AgenciaDigito = "0";
    cedente.ContaDigito = digito;
    cedente.CodigoCedente = conta + digito;
  }

  TListadeBoletos& lista = boleto.ListadeBoletos();
  lista.Clear();
  TRUViTitulo* titulo = nullptr;
  for (int i = 1; i < retorno.Count() - 1; ++i) {
    const std::string_view linha = retorno[i];
    const std::string_view segmento = Coluna(linha, 14, 14);
    if (segmento == "T") {
      TRUViTitulo& t = boleto.CriarTituloNaLista();
      titulo = &t;
      t.SeuNumero = TextoTrim(linha, 106, 130);
      t.NumeroDocumento = Texto(linha, 59, 69);
      const int codigo = static_cast<int>(Inteiro(linha, 16, 17));
      t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(codigo);
      t.Sacado.NomeSacado = Texto(linha, 149, 188);
      t.SetVencimento(Data(retorno, linha, 74, 76, 80, 2));
      t.SetValorDocumento(Valor(linha, 82, 96));
      t.ValorDespesaCobranca = Valor(linha, 199, 213);
      t.SetNossoNumero(Texto(linha, 42, 56));
      t.SetCarteira(Texto(linha, 40, 41));
      if (codigo == 6 || codigo == 9 || codigo == 17) {
        t.CodigoLiquidacao = Texto(linha, 214, 215);
        t.CodigoLiquidacaoDescricao = CodigoLiquidacao_Descricao(static_cast<int>(Inteiro(linha, 214, 215)));
        const int64_t forma = Inteiro(linha, 216, 217);
        t.Liquidacao.FormaPagto = forma == 1 ? "Dinheiro" : forma == 2 ? "Cheque" : "";
      }
      if (SemZerosEsquerda(t.SeuNumero).empty()) t.SeuNumero = t.NumeroDocumento = t.NossoNumero();
      if (codigo == 2 || codigo == 3 || codigo == 26 || codigo == 30) {
        const int motivo = static_cast<int>(Inteiro(linha, 214, 215));
        if (motivo != 0) {
          t.MotivoRejeicaoComando.Add(std::to_string(motivo));
          t.DescricaoMotivoRejeicaoComando.Add(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, motivo));
        }
      }
      const int64_t banco = Inteiro(linha, 97, 99, -1);
      t.Liquidacao.Banco = static_cast<int>(banco == 0 ? 104 : banco);
      t.Liquidacao.Agencia = Texto(linha, 100, 104);
      t.Liquidacao.Origem.clear();
    } else if (segmento == "U" && titulo) {
      LerValoresSegmentoU(linha, *titulo);
      if (Inteiro(linha, 138, 143) != 0) titulo->DataOcorrencia = Data(retorno, linha, 138, 140, 142, 4);
      if (Inteiro(linha, 146, 151) != 0) titulo->DataCredito = Data(retorno, linha, 146, 148, 150, 4);
    } else if (segmento == "W" && titulo) {
      const std::string motivo = Texto(linha, 29, 30);
      titulo->MotivoRejeicaoComando.Add(motivo);
      titulo->DescricaoMotivoRejeicaoComando.Add(CodMotivoRejeicaoToDescricao(
          CodOcorrenciaToTipo(static_cast<int>(Inteiro(linha, 16, 17))), rtl::StrToInt(motivo)));
    }
  }
}

}  // namespace boleto
