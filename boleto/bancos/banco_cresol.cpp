#include "boleto/bancos/banco_cresol.h"

#include <vector>

#include "boleto/banco_class_internal.h"
#include "boleto/boleto.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

// The Cresol SC/RS row with Cresol's own code and versions; the occurrence and movement
// tables are the inherited ones.
TDadosBanco DadosCresol() {
  TDadosBanco d = TRUViBancoCresolSCRS::Dados();
  d.Nome = "Cresol";
  d.Numero = 133;
  d.Digito = 3;
  d.NumeroCorrespondente = 0;
  d.CodigosMoraAceitos = "012";
  d.LayoutVersaoArquivo = 84;
  d.LayoutVersaoLote = 42;
  return d;
}

// Segment P, CNAB 240 — Cresol's collection layout, version 084.
constexpr TCampoCnab kSegmentoP240Cresol[] = {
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
    {38, 45, '9', "Uso do banco"},
    {46, 57, '9', "Nosso número com dígito"},
    {58, 58, 'X', "Código da carteira"},
    {59, 59, '9', "Forma de cadastramento do título no banco"},
    {60, 60, '9', "Tipo de documento"},
    {61, 61, 'X', "Identificação da emissão do boleto"},
    {62, 62, '9', "Identificação da distribuição"},
    {63, 77, 'X', "Número do documento de cobrança"},
    {78, 85, '9', "Data de vencimento do título"},
    {86, 100, '9', "Valor nominal do título"},
    {101, 105, '9', "Agência encarregada da cobrança"},
    {106, 106, 'X', "Dígito verificador da agência"},
    {107, 108, 'X', "Espécie do título"},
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
    {225, 227, 'X', "Número de dias para baixa/devolução"},
    {228, 229, '9', "Código da moeda"},
    {230, 240, '9', "Número do contrato da operação de crédito e uso livre"},
};

// Segment Q, CNAB 240 — same layout.
constexpr TCampoCnab kSegmentoQ240Cresol[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 13, '9', "Número sequencial do registro no lote"},
    {14, 14, 'X', "Código do segmento do registro detalhe"},
    {15, 15, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {16, 17, '9', "Código de movimento remessa"},
    {18, 18, '9', "Tipo de inscrição do pagador"},
    {19, 33, '9', "Número de inscrição do pagador"},
    {34, 73, 'X', "Nome do pagador"},
    {74, 113, 'X', "Endereço do pagador"},
    {114, 128, 'X', "Bairro do pagador"},
    {129, 136, '9', "CEP do pagador"},
    {137, 151, 'X', "Cidade do pagador"},
    {152, 153, 'X', "Unidade da federação do pagador"},
    {154, 154, '9', "Tipo de inscrição do sacador/avalista"},
    {155, 169, '9', "Número de inscrição do sacador/avalista"},
    {170, 209, 'X', "Nome do sacador/avalista"},
    {210, 212, '9', "Código do banco correspondente na compensação"},
    {213, 240, 'X', "Nosso número no banco correspondente e uso FEBRABAN"},
};

// Segment R, CNAB 240 — same layout.
constexpr TCampoCnab kSegmentoR240Cresol[] = {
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
    {90, 199, 'X', "Informação ao pagador e mensagens 3 e 4"},
    {200, 215, '9', "Código de ocorrência do pagador e banco da conta do débito"},
    {216, 216, 'X', "Dígito da agência do débito"},
    {217, 228, '9', "Conta corrente para débito"},
    {229, 230, 'X', "Dígitos da conta do débito"},
    {231, 231, '9', "Aviso para débito automático"},
    {232, 240, 'X', "Uso exclusivo FEBRABAN/CNAB"},
};

constexpr TRegistroCnab kSegmentos240[] = {
    {"Segmento P", 240, Marca240('3', 'P'), kSegmentoP240Cresol},
    {"Segmento Q", 240, Marca240('3', 'Q'), kSegmentoQ240Cresol},
    {"Segmento R", 240, Marca240('3', 'R'), kSegmentoR240Cresol},
};
const TRegistroCnab& kRegP240Cresol = kSegmentos240[0];
const TRegistroCnab& kRegQ240Cresol = kSegmentos240[1];
const TRegistroCnab& kRegR240Cresol = kSegmentos240[2];

std::string Movimento240Cresol(TRUViTipoOcorrencia tipo) {
  switch (tipo) {
    case toRemessaBaixar: return "02";
    case toRemessaConcederAbatimento: return "04";
    case toRemessaCancelarAbatimento: return "05";
    case toRemessaAlterarVencimento: return "06";
    case toRemessaProtestar: return "09";
    case toRemessaCancelarInstrucaoProtestoBaixa: return "10";
    case toRemessaCancelarInstrucaoProtesto: return "11";
    default: return "01";
  }
}

// The especie codes of segment P, compared exactly.
constexpr TEspecieBanco kEspecies240Cresol[] = {{"CH", "01"}, {"DM", "02"}, {"DMI", "02"}, {"DS", "04"},
                                          {"DSI", "04"}, {"DR", "06"}, {"LC", "07"},  {"NP", "12"},
                                          {"RC", "17"}, {"ND", "19"}, {"BDP", "32"}};

std::string Especie240Cresol(const std::string& especie) {
  const TEspecieBanco* e = ProcurarEspecie(kEspecies240Cresol, especie);
  return e ? std::string(e->Codigo) : "99";
}

}  // namespace

TRUViBancoCresol::TRUViBancoCresol(TRUViBanco& owner) : TRUViBancoCresolSCRS(owner, DadosCresol()) {}

std::string TRUViBancoCresol::DefineCodigoMulta(TRUViTitulo& titulo) {
  return titulo.PercentualMulta > 0 ? "2" : "1";
}

int TRUViBancoCresol::DefinePosicaoNossoNumeroRetorno() { return LayoutRemessa() == c240 ? 38 : 71; }

std::string TRUViBancoCresol::MontarCampoNossoNumero(TRUViTitulo& titulo) {
  return titulo.NossoNumero() + "-" + CalcularDigitoVerificador(titulo);
}

std::span<const TRegistroCnab> TRUViBancoCresol::RegistrosCnab() const {
  // The base's headers and trailers, Cresol's segments and the inherited CNAB 400 records.
  static const std::vector<TRegistroCnab> kTodos = [] {
    std::vector<TRegistroCnab> v(RegistrosFebraban240().begin(), RegistrosFebraban240().end());
    v.insert(v.end(), std::begin(kSegmentos240), std::end(kSegmentos240));
    v.insert(v.end(), Registros400().begin(), Registros400().end());
    return v;
  }();
  return kTodos;
}

std::string TRUViBancoCresol::GerarRegistroHeader240(int numeroRemessa) {
  const TRestaurar<std::string> nome(fpNome);
  fpNome = "CRESOL CONFEDERAÇÃO";
  return TRUViBancoCresolSCRS::GerarRegistroHeader240(numeroRemessa);
}

std::string TRUViBancoCresol::GerarRegistroTransacao240(TRUViTitulo& titulo) {
  const TRUViCedente& c = Cedente();
  TRUViSacado& s = titulo.Sacado;
  const std::string campoNossoNumero = NossoNumeroSemHifen(*this, titulo);
  const std::string movimento = Movimento240Cresol(titulo.OcorrenciaOriginal.Tipo);
  const std::string emissao = CodigoEmissao240(c.ResponEmissao);
  PessoaPeloDocumento(s);
  const bool comJuros = titulo.ValorMoraJuros > 0;
  if (titulo.CodigoMora().empty() && comJuros) {
    if (titulo.CodigoMoraJuros == cjValorDia)
      titulo.SetCodigoMora("1");
    else if (titulo.CodigoMoraJuros == cjTaxaMensal)
      titulo.SetCodigoMora("2");
    else
      throw rtl::Exception("Informar CodigoMoraJuros (cjValordia/cjTaxaMensal) !");
  }
  const std::string codigoMora = titulo.CodigoMora().empty() ? "0" : titulo.CodigoMora();
  const std::string dataMora = comJuros && titulo.DataMoraJuros > 0 ? DataCnab(titulo.DataMoraJuros, "ddmmyyyy") : "0";
  const bool comDesconto = titulo.ValorDesconto > rtl::Currency(0);
  const std::string dataDesconto =
      comDesconto && titulo.DataDesconto > 0 ? DataCnab(titulo.DataDesconto, "ddmmyyyy") : "0";
  const int dias = titulo.DiasDeProtesto;
  const std::string agencia = rtl::OnlyNumber(c.Agencia());
  const std::string conta = rtl::OnlyNumber(c.Conta());
  const std::string banco = rtl::IntToStrZero(fpNumero, 3);
  const auto seq = [this] { return std::to_string(++fpQtdRegsLote); };

  std::string registros = MontarRegistro(
      kRegP240Cresol,
      {banco, "0001", "3", seq(), "P", "", movimento, agencia, "0", conta, c.ContaDigito, "", "0", campoNossoNumero,
       titulo.Carteira(), "0", "0", emissao, titulo.CarteiraEnvio != tceCedente ? "1" : "2", titulo.NumeroDocumento,
       DataCnab(titulo.Vencimento(), "ddmmyyyy"), Centavos(titulo.ValorDocumento()), "0", "",
       Especie240Cresol(titulo.EspecieDoc), titulo.Aceite == atSim ? "A" : "N", DataCnab(titulo.DataDocumento, "ddmmyyyy"),
       codigoMora, dataMora, Centavos(titulo.ValorMoraJuros), TipoDescontoToString(titulo.TipoDesconto), dataDesconto,
       comDesconto ? Centavos(titulo.ValorDesconto) : "0", Centavos(titulo.ValorIOF), Centavos(titulo.ValorAbatimento),
       titulo.SeuNumero, dias > 0 ? "1" : "3", dias > 0 ? std::to_string(dias) : "0", "0", "", "09", "0"});
  registros += "\r\n" + MontarRegistro(kRegQ240Cresol, {banco, "0001", "3", seq(), "Q", "", movimento,
                                                  s.Pessoa == pFisica ? "1" : s.Pessoa == pJuridica ? "2" : "9",
                                                  Documento(s.CNPJCPF), s.NomeSacado,
                                                  s.Logradouro + " " + s.Numero + " " + s.Complemento, s.Bairro,
                                                  rtl::OnlyNumber(s.CEP), s.Cidade, s.UF, "0", "0", "", "000", ""});

  const bool desconto2 = titulo.TipoDesconto2 != tdNaoConcederDesconto;
  const bool desconto3 = titulo.TipoDesconto3 != tdNaoConcederDesconto;
  const bool comMulta = titulo.PercentualMulta > 0;
  if (!desconto2 && !desconto3 && !comMulta) return registros;
  // Cresol takes the fine as a percentage: a fixed amount goes as its share of the document.
  long double multa = titulo.PercentualMulta;
  if (titulo.MultaValorFixo)
    multa = titulo.ValorDocumento() > rtl::Currency(0)
                ? titulo.PercentualMulta / titulo.ValorDocumento().ToDouble() * 100.0L
                : 0;
  const auto data = [](bool tem, rtl::TDateTime d) { return tem && d > 0 ? DataCnab(d, "ddmmyyyy") : "0"; };
  const auto valor = [](bool tem, rtl::Currency v) { return tem && v > rtl::Currency(0) ? Centavos(v) : "0"; };
  registros += "\r\n" +
               MontarRegistro(kRegR240Cresol,
                              {banco, "0001", "3", seq(), "R", "", movimento, TipoDescontoToString(titulo.TipoDesconto2),
                               data(desconto2, titulo.DataDesconto2), valor(desconto2, titulo.ValorDesconto2),
                               TipoDescontoToString(titulo.TipoDesconto3), data(desconto3, titulo.DataDesconto3),
                               valor(desconto3, titulo.ValorDesconto3), DefineCodigoMulta(titulo),
                               DefineDataMulta(titulo, "ddmmyyyy"),
                               comMulta ? std::to_string(rtl::Round(multa * 100)) : "0", "", "0", "", "0", "", "0",
                               ""});
  return registros;
}

void TRUViBancoCresol::LerSegmentoU240(const TLinhasRetorno& retorno, std::string_view linha, TRUViTitulo& titulo) {
  titulo.ValorIOF = Valor(linha, 63, 77);
  titulo.ValorAbatimento = Valor(linha, 48, 62);
  titulo.ValorDesconto = Valor(linha, 33, 47);
  titulo.ValorMoraJuros = Valor(linha, 18, 32).ToDouble();
  titulo.ValorOutrosCreditos = Valor(linha, 123, 137);
  titulo.ValorOutrasDespesas = Valor(linha, 108, 122);
  titulo.ValorRecebido = Valor(linha, 78, 92);
  titulo.DataOcorrencia = Data(retorno, linha, 138, 140, 142, 4);
  titulo.DataCredito = Data(retorno, linha, 146, 148, 150, 4);
}

}  // namespace boleto
