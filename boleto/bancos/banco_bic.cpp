#include "boleto/bancos/banco_bic.h"

#include "boleto/banco_class_internal.h"
#include "boleto/bancos/banco_bradesco_motivos.h"
#include "boleto/boleto.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

constexpr auto kOcorrenciasBic = Juntar(
    kOcorrenciasBradesco400,
    std::to_array<TOcorrenciaBanco>({Ocorrencia(29, toRetornoOcorrenciasDoSacado, "29-Ocorrências do Sacado")}));

constexpr TTabelaOcorrencias kTabelaOcorrenciasBic{
    .Comum = kOcorrenciasBic,
    .TipoNaoListado = toRetornoOutrasOcorrencias,
    .CodigoNaoListado = "01",
};

constexpr TDadosBanco kDadosBic{
    .Nome = "Bradesco",
    .Numero = 237,
    .Digito = 2,
    .TamanhoMaximoNossoNum = 6,
    .TamanhoAgencia = 4,
    .TamanhoConta = 7,
    .TamanhoCarteira = 2,
    .Ocorrencias = &kTabelaOcorrenciasBic,
    .MovimentosLidos = &kTabelaMovimentosBradesco400,
    .MovimentosEscritos = &kTabelaMovimentosBradesco400,
};

constexpr TEspecieBanco kEspeciesBic[] = {
    {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"}, {"ND", "11"}, {"DS", "12"},
};

// Header record, CNAB 400 — BicBanco collection remittance layout.
constexpr TCampoCnab kHeader400Bic[] = {
    {1, 11, 'X', "Identificação do registro, do arquivo e da remessa"},
    {12, 26, 'X', "Literal de serviço"},
    {27, 36, '9', "Código de transmissão"},
    {37, 43, 'X', "Brancos"},
    {44, 46, '9', "Modalidade"},
    {47, 76, 'X', "Nome da empresa"},
    {77, 79, '9', "Código do banco"},
    {80, 94, 'X', "Nome do banco"},
    {95, 100, '9', "Data de gravação"},
    {101, 105, '9', "Densidade de gravação"},
    {106, 108, 'X', "Literal de densidade"},
    {109, 115, '9', "Número da remessa"},
    {116, 394, 'X', "Brancos"},
    {395, 400, '9', "Número sequencial do registro"},
};

// Detail record (type 1), CNAB 400 — same layout.
constexpr TCampoCnab kDetalhe400Bic[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 3, '9', "Tipo de inscrição do cedente"},
    {4, 18, '9', "CNPJ/CPF do cedente"},
    {19, 28, '9', "Código de transmissão"},
    {29, 62, 'X', "Brancos"},
    {63, 63, '9', "Zero"},
    {64, 70, 'X', "Nosso número e dígito"},
    {71, 107, 'X', "Brancos"},
    {108, 108, '9', "Código da carteira"},
    {109, 110, '9', "Código de ocorrência"},
    {111, 120, 'X', "Seu número"},
    {121, 126, '9', "Vencimento"},
    {127, 139, '9', "Valor do título"},
    {140, 142, '9', "Código do banco"},
    {143, 147, '9', "Agência cobradora"},
    {148, 149, 'X', "Espécie"},
    {150, 150, 'X', "Aceite"},
    {151, 156, '9', "Data de emissão"},
    {157, 160, '9', "Instruções"},
    {161, 173, '9', "Juros de mora por dia"},
    {174, 179, '9', "Data limite do desconto"},
    {180, 192, '9', "Valor do desconto"},
    {193, 205, '9', "Valor do IOF"},
    {206, 218, '9', "Valor do abatimento"},
    {219, 220, '9', "Tipo de inscrição do sacado"},
    {221, 235, '9', "CNPJ/CPF do sacado"},
    {236, 275, 'X', "Nome do sacado"},
    {276, 315, 'X', "Endereço do sacado"},
    {316, 327, 'X', "Bairro do sacado"},
    {328, 335, 'X', "CEP do sacado"},
    {336, 350, 'X', "Cidade do sacado"},
    {351, 352, 'X', "UF do sacado"},
    {353, 353, '9', "Código da multa"},
    {354, 359, '9', "Data da multa"},
    {360, 372, '9', "Percentual da multa"},
    {373, 391, 'X', "Brancos"},
    {392, 393, 'X', "Prazo de protesto"},
    {394, 394, '9', "Código da moeda"},
    {395, 400, '9', "Número sequencial do registro"},
};

// Detail record (type 2), CNAB 400 — same layout.
constexpr TCampoCnab kDetalhe2400Bic[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 3, '9', "Tipo de inscrição do cedente"},
    {4, 18, '9', "CNPJ/CPF do cedente"},
    {19, 28, '9', "Código de transmissão"},
    {29, 62, 'X', "Brancos"},
    {63, 63, '9', "Zero"},
    {64, 70, 'X', "Nosso número e dígito"},
    {71, 107, 'X', "Brancos"},
    {108, 147, 'X', "Nome do sacado"},
    {148, 149, 'X', "Tipo de inscrição do sacador/avalista"},
    {150, 164, '9', "Inscrição do sacador/avalista"},
    {165, 394, 'X', "Brancos"},
    {395, 400, '9', "Número sequencial do registro"},
};

constexpr TCampoCnab kTrailer400Bic[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 394, 'X', "Brancos"},
    {395, 400, '9', "Número sequencial do registro"},
};

const TRegistroCnab kRegistros400Bic[] = {
    {"Header", 400, Marca400('0'), kHeader400Bic},
    {"Transação", 400, Marca400('1'), kDetalhe400Bic},
    {"Transação tipo 2", 400, Marca400('2'), kDetalhe2400Bic},
    {"Trailer", 400, Marca400('9'), kTrailer400Bic},
};

std::string ModalidadeBic(const TRUViCedente& c) { return c.Modalidade.size() >= 3 ? c.Modalidade.substr(1, 2) : ""; }

}  // namespace

TRUViBancoBic::TRUViBancoBic(TRUViBanco& owner) : TRUViBancoClass(owner, kDadosBic) {}

std::span<const TRegistroCnab> TRUViBancoBic::RegistrosCnab() const { return kRegistros400Bic; }

std::string TRUViBancoBic::CalcularDigitoVerificador(TRUViTitulo& titulo) {
  const TRUViCedente& c = Cedente();
  return DigitoBradesco(titulo.Carteira() + ModalidadeBic(c) + c.CodigoCedente + titulo.NossoNumero());
}

std::string TRUViBancoBic::CalcularDigitoVerificadorArquivo(TRUViTitulo& titulo) {
  const int r = RestoPesos(Cedente().Modalidade + titulo.NossoNumero(), 9);
  return r == 0 || r == 10 ? "1" : r == 1 ? "0" : std::to_string(11 - r);
}

std::string TRUViBancoBic::MontarCampoNossoNumero(TRUViTitulo& titulo) {
  const TRUViCedente& c = Cedente();
  return titulo.Carteira() + "/" + ModalidadeBic(c) + c.CodigoCedente + titulo.NossoNumero() + "-" +
         CalcularDigitoVerificador(titulo);
}

std::string TRUViBancoBic::MontarCampoCodigoCedente(TRUViTitulo&) {
  const TRUViCedente& c = Cedente();
  return c.Agencia() + "-" + c.AgenciaDigito + "/" + c.Conta() + "-" + c.ContaDigito;
}

std::string TRUViBancoBic::DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) {
  const TRUViCedente& c = Cedente();
  return ZerosEsquerda(rtl::OnlyNumber(c.Agencia()), 4) + titulo.Carteira() + ModalidadeBic(c) + c.CodigoCedente +
         titulo.NossoNumero() + ZerosEsquerda(rtl::RightStr(c.Conta(), 7), 7) + "0";
}

std::string TRUViBancoBic::TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo) {
  return DescricaoDoTipoListado(kTabelaOcorrenciasBic, LayoutRemessa(), tipo);
}

std::string TRUViBancoBic::CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) {
  return MotivoBradesco(tipo, codMotivo);
}

namespace {

// The header and the details carry the transmission code in 10 digits.
std::string TransmissaoBic(const TRUViCedente& c) {
  const std::string transmissao = rtl::Trim(c.CodigoTransmissao);
  if (transmissao.size() > 10 || !rtl::StrIsNumber(transmissao))
    throw ERUViBoleto("Remessa CNAB 400 do BicBanco: código de transmissão \"" + c.CodigoTransmissao +
                      "\" não tem até 10 dígitos");
  return transmissao;
}

}  // namespace

void TRUViBancoBic::GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) {
  const TRUViCedente& c = Cedente();
  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegistros400Bic[0], {"01REMESSA02", "COBRANCA", TransmissaoBic(c), "", c.Modalidade, c.NomeCedente, "320",
                            "BICBANCO", DataCnab(Agora(), "ddmmyy"), "01600", "BPI", std::to_string(numeroRemessa),
                            "", "000001"})));
}

void TRUViBancoBic::GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) {
  const TRUViCedente& c = Cedente();
  const TRUViSacado& s = titulo.Sacado;
  const auto recusar = [&](const std::string& motivo) {
    throw ERUViBoleto("Remessa CNAB 400 do BicBanco, " + IdentificacaoTitulo(titulo) + ": " + motivo);
  };
  const std::string movimento =
      MovimentoDoTitulo(titulo, TipoOcorrenciaToCodRemessa(titulo.OcorrenciaOriginal.Tipo), fpNome);
  const std::string transmissao = TransmissaoBic(c);
  const std::string carteira = ZerosEsquerda(rtl::Trim(titulo.Carteira()), 2);
  if (carteira != "09") recusar("carteira \"" + titulo.Carteira() + "\" sem código de um dígito no registro");
  const std::string especie = CodigoEspecie(kEspeciesBic, rtl::Trim(titulo.EspecieDoc));
  if (rtl::UTF8Length(especie) != 2) recusar("espécie \"" + especie + "\" sem código de 2 caracteres");
  const std::string digito = c.ResponEmissao != tbCliEmite && titulo.NossoNumero().empty()
                                 ? "0"
                                 : CalcularDigitoVerificadorArquivo(titulo);
  const std::string nossoNumero = titulo.NossoNumero() + digito;
  const rtl::TDateTime vencimento = titulo.Vencimento();
  std::string instrucoes, protesto;
  if (titulo.DataProtesto > 0 && rtl::DateOf(titulo.DataProtesto) > rtl::DateOf(vencimento)) {
    instrucoes = "0700";
    protesto = DiasCnab(titulo, DiasEntre(vencimento, titulo.DataProtesto), 2, "DataProtesto");
  } else {
    instrucoes = movimento == "31" ? "9999"
                                   : ZerosEsquerda(rtl::Trim(titulo.Instrucao1), 2) +
                                         ZerosEsquerda(rtl::Trim(titulo.Instrucao2), 2);
  }
  const std::string cedente = c.TipoInscricao == pFisica ? "01" : "02";
  const std::string pessoa = s.Pessoa == pFisica ? "01" : s.Pessoa == pJuridica ? "02" : "99";
  const std::string avalista = rtl::Trim(s.SacadoAvalista.NomeAvalista);
  const std::string digitosAvalista = rtl::OnlyNumber(avalista);
  const std::string tipoAvalista = avalista.empty()                                        ? ""
                                   : digitosAvalista.size() == 14 && digitosAvalista == avalista ? "02"
                                                                                           : "01";
  const int sequencia = remessa.Count() + 1;
  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegistros400Bic[1],
      {"1", cedente, Documento(c.CNPJCPF()), transmissao, "", "0", nossoNumero, "", "4", movimento, titulo.SeuNumero,
       DataCnab(vencimento, "ddmmyy"), Centavos(titulo.ValorDocumento()), "320", "00900", especie, "N",
       DataCnab(titulo.DataDocumento, "ddmmyy"), instrucoes, Centavos(titulo.ValorMoraJuros),
       titulo.DataDesconto < rtl::EncodeDate(2000, 1, 1) ? "000000" : DataCnab(titulo.DataDesconto, "ddmmyy"),
       Centavos(titulo.ValorDesconto), Centavos(titulo.ValorIOF), Centavos(titulo.ValorAbatimento), pessoa,
       Documento(s.CNPJCPF), s.NomeSacado, s.Logradouro + s.Numero, s.Bairro, rtl::OnlyNumber(s.CEP), s.Cidade, s.UF,
       titulo.PercentualMulta > 0 ? "2" : "3", DataCnab(rtl::IncDay(vencimento), "ddmmyy"),
       std::to_string(rtl::Round(titulo.PercentualMulta * 100.0L)), "", protesto, "9", std::to_string(sequencia)})));
  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegistros400Bic[2], {"2", cedente, Documento(c.CNPJCPF()), transmissao, "", "0", nossoNumero, "", s.NomeSacado,
                            tipoAvalista, digitosAvalista, "", std::to_string(sequencia + 1)})));
}

void TRUViBancoBic::GerarRegistroTrailler400(rtl::TStringList& remessa) {
  remessa.Add(MontarRegistro(kRegistros400Bic[3], {"9", "", std::to_string(remessa.Count() + 1)}));
}

}  // namespace boleto
