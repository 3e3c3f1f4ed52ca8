#include "fiscal/nfse/model/nfsex_class.h"

#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

void PreencherSeVazio(std::string& parametro, const std::string& valor) {
  if (parametro.empty()) parametro = valor;
}

// The CNPJ or CPF with its mask, computed on its ASCII letters and digits; any other length
// keeps the text as it was.
std::string ComMascara(const std::string& documento) {
  const std::string d = rtl::OnlyAlphaNum(documento);
  if (d.size() == 11)
    return d.substr(0, 3) + "." + d.substr(3, 3) + "." + d.substr(6, 3) + "-" + d.substr(9, 2);
  if (d.size() == 14)
    return d.substr(0, 2) + "." + d.substr(2, 3) + "." + d.substr(5, 3) + "/" +
           d.substr(8, 4) + "-" + d.substr(12, 2);
  return documento;
}

std::string Substituir(const std::string& texto, const std::string& marcador,
                       const std::string& valor) {
  return rtl::StringReplace(texto, marcador, valor, rtl::rfReplaceAll);
}

// The first "%DataEmissao:<format>%" of the text, every occurrence of that exact marker,
// replaced by the date written with the format; the machine's separators never apply.
std::string SubstituirDataEmissao(const std::string& texto, rtl::TDateTime dataEmissao) {
  static const std::string kCabeca = "%DataEmissao:";
  const std::size_t inicio = texto.find(kCabeca);
  if (inicio == std::string::npos) return texto;
  const std::size_t fim = texto.find('%', inicio + kCabeca.size());
  if (fim == std::string::npos) return texto;
  const std::string marcador = texto.substr(inicio, fim - inicio + 1);
  std::string formato = texto.substr(inicio + kCabeca.size(), fim - inicio - kCabeca.size());
  if (formato.empty()) formato = "DD/MM/YYYY";
  rtl::TFormatSettings fs = rtl::DefaultFormatSettings();
  fs.DateSeparator = '/';
  fs.TimeSeparator = ':';
  return Substituir(texto, marcador, rtl::FormatDateTime(formato, rtl::DateOf(dataEmissao), fs));
}

}  // namespace

void TNFSe::Clear() {
  NomeArq.clear();
  IdentificacaoRps.Tipo = trRPS;
  DataEmissao = 0;

  NaturezaOperacao = no1;
  RegimeEspecialTributacao = retNenhum;
  OptanteSimplesNacional = snNao;
  OptanteMEISimei = snNao;
  IncentivadorCultural = snNao;
  StatusRps = srNormal;

  RpsSubstituido.Numero.clear();
  RpsSubstituido.Serie.clear();
  RpsSubstituido.Tipo = trRPS;
  SituacaoNfse = snNormal;
  NfseCancelamento.DataHora = 0;

  NfseSubstituidora.clear();
  Numero.clear();
  CodigoVerificacao.clear();
  Competencia = 0;
  NfseSubstituida.clear();
  OutrasInformacoes.clear();
  InformacoesComplementares.clear();
  ValorCredito = 0;

  TipoEmissao = teNormalNFSe;
  EmpreitadaGlobal = EgOutros;
  ModeloNFSe.clear();
  Canhoto = tcNenhum;
  LogradouLocalPrestacaoServico = llpTomador;

  Servico.ItemServico.Clear();
  Servico.Deducao.Clear();
  CondicaoPagamento.Parcelas.Clear();
  Quartos.Clear();
  email.Clear();
  Despesa.Clear();
  Genericos.Clear();

  verAplic.clear();
  OptanteSN = osnNaoOptante;
  RegimeApuracaoSN = raFederaisMunicipalpeloSN;
}

std::string TNFSe::LinkNFSe(TLinkNFSeParam* parametros) const {
  if (parametros == nullptr) return "";
  TLinkNFSeParam& p = *parametros;
  PreencherSeVazio(p.CodVerificacao, CodigoVerificacao);
  PreencherSeVazio(p.NumNFSe, Numero);
  PreencherSeVazio(p.ChaveAcesso, ChaveAcesso);
  if (p.ValorServico.empty()) p.ValorServico = rtl::FloatToStr(Servico.Valores.ValorLiquidoNfse);
  PreencherSeVazio(p.CNPJ, Prestador.IdentificacaoPrestador.CpfCnpj);
  PreencherSeVazio(p.InscMun, Prestador.IdentificacaoPrestador.InscricaoMunicipal);
  PreencherSeVazio(p.ID, infNFSe.ID);

  std::string link = p.Ambiente != 0 ? p.HomLinkURL : p.ProLinkURL;
  link = Substituir(link, "%CodVerif%", p.CodVerificacao);
  link = Substituir(link, "%CodVerifSoAlfanum%", rtl::OnlyAlphaNum(p.CodVerificacao));
  link = Substituir(link, "%NumeroNFSe%", p.NumNFSe);
  link = Substituir(link, "%ChaveAcesso%", p.ChaveAcesso);
  link = Substituir(link, "%ValorServico%", p.ValorServico);
  link = Substituir(link, "%Cnpj%", p.CNPJ);
  link = Substituir(link, "%CnpjComMascara%", ComMascara(p.CNPJ));
  link = Substituir(link, "%InscMunic%", p.InscMun);
  link = Substituir(link, "%xMunicipio%", rtl::LowerCase(rtl::OnlyAlphaNum(p.xMunicipio)));
  link = Substituir(link, "%ID%", p.ID);
  return SubstituirDataEmissao(link, DataEmissao);
}

}  // namespace nfse
