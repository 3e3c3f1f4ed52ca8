// The IBPT web API queries of TRUViIBPTax (ibptax.h): one GET per query, its JSON answer
// read into a value record.
#include <map>
#include <string>

#include "fiscal/core/dfe_util.h"
#include "fiscal/tables/ibptax.h"
#include "fiscal/tables/ibptax_internal.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/json.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace tables {

namespace {

// A query value: trimmed, in the 8-bit code page, percent-encoded but for the unreserved
// characters of RFC 3986.
std::string Valor(const std::string& texto) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string r;
  for (char c : rtl::Utf8ToCp1252(rtl::Trim(texto))) {
    const auto b = static_cast<unsigned char>(c);
    if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' ||
        b == '_' || b == '.' || b == '~') {
      r += c;
    } else {
      r += '%';
      r += kHex[b >> 4];
      r += kHex[b & 15];
    }
  }
  return r;
}

std::string ValorMonetario(double v) {
  static const rtl::TFormatSettings fs = rtl::TFormatSettings::Invariant();
  return rtl::FormatFloat("0.##", v, fs);
}

// The answer's members by lower-case key; empty when the answer is not a JSON object.
std::map<std::string, rtl::TJson> Membros(const std::string& json) {
  std::map<std::string, rtl::TJson> membros;
  rtl::TJson raiz;
  try {
    raiz = rtl::TJson::Parse(json);
  } catch (const rtl::EJsonError&) {
    return membros;  // not the expected answer: every field stays empty
  }
  if (!raiz.IsObject()) return membros;
  for (const std::string& chave : raiz.Keys()) membros.emplace(rtl::LowerCase(chave), raiz[chave]);
  return membros;
}

class TResposta {
public:
  explicit TResposta(const std::string& json) : membros_(Membros(json)) {}

  std::string Texto(const char* chave) const {
    const auto it = membros_.find(rtl::LowerCase(chave));
    return it == membros_.end() ? "" : it->second.AsString();
  }
  int Inteiro(const char* chave) const { return rtl::StrToIntDef(rtl::Trim(Texto(chave)), 0); }
  double Numero(const char* chave) const { return ibpt::LerNumero(Texto(chave)); }
  rtl::Currency Moeda(const char* chave) const { return ibpt::LerMoeda(Texto(chave)); }
  rtl::TDateTime Data(const char* chave) const { return ibpt::LerData(Texto(chave)); }

  // The fields the product and service answers share.
  void Preencher(TRUViIBPTaxDTO& d) const {
    d.Codigo = Texto("Codigo");
    d.UF = Texto("UF");
    d.Descricao = Texto("Descricao");
    d.Nacional = Numero("Nacional");
    d.Estadual = Numero("Estadual");
    d.Municipal = Numero("Municipal");
    d.Importado = Numero("Importado");
    d.VigenciaInicio = Data("VigenciaInicio");
    d.VigenciaFim = Data("VigenciaFim");
    d.Chave = Texto("Chave");
    d.Versao = Texto("Versao");
    d.Fonte = Texto("Fonte");
    d.Valor = Numero("Valor");
    d.ValorTributoNacional = Moeda("ValorTributoNacional");
    d.ValorTributoEstadual = Moeda("ValorTributoEstadual");
    d.ValorTributoMunicipal = Moeda("ValorTributoMunicipal");
    d.ValorTributoImportado = Moeda("ValorTributoImportado");
  }

private:
  std::map<std::string, rtl::TJson> membros_;
};

}  // namespace

void TRUViIBPTax::ValidarConfiguracaoAPI() const {
  if (rtl::Trim(token_).empty())
    throw ERUViIBPTax("Token não foi configurado no componente RUViIBPTax.");
  if (rtl::Trim(cnpjEmpresa_).empty())
    throw ERUViIBPTax("CNPJ não foi configurado no componente RUViIBPTax.");
  if (!dfe::CNPJValido(rtl::Trim(cnpjEmpresa_))) throw ERUViIBPTax("CNPJ configurado é inválido.");
}

std::string TRUViIBPTax::ConsultarAPI(const std::string& caminho, const std::string& consulta) {
  std::string base = rtl::Trim(urlAPI_);
  while (!base.empty() && base.back() == '/') base.pop_back();
  // The CNPJ without its punctuation (letters kept, as the alphanumeric CNPJ has them).
  const std::string cnpj = rtl::OnlyAlphaNum(rtl::UpperCase(cnpjEmpresa_));
  HTTPGet(base + caminho + "?token=" + Valor(token_) + "&cnpj=" + Valor(cnpj) + consulta);
  return DecodificarRespostaHTTP();
}

TRUViIBPTaxProdutoDTO TRUViIBPTax::API_ConsultarProduto(
    const std::string& ANCM, const std::string& AUF, int AExcecao,
    const std::string& ACodigoProprio, const std::string& ADescricaoProduto,
    const std::string& AUnidadeMedida, double AValorUnitario, const std::string& AGtin) {
  ValidarConfiguracaoAPI();
  if (rtl::Trim(ANCM).empty()) throw ERUViIBPTax("NCM não foi informado.");
  if (rtl::Trim(AUF).empty()) throw ERUViIBPTax("UF não foi informado.");
  if (AExcecao < 0)
    throw ERUViIBPTax("Informe 0 quando não houver exceção ou o código da exceção.");

  std::string consulta = "&codigo=" + Valor(ANCM) + "&uf=" + Valor(AUF) +
                         "&ex=" + rtl::IntToStr(AExcecao) + "&descricao=" +
                         Valor(ADescricaoProduto) + "&unidadeMedida=" + Valor(AUnidadeMedida) +
                         "&valor=" + ValorMonetario(AValorUnitario) + "&gtin=" + Valor(AGtin);
  if (!rtl::Trim(ACodigoProprio).empty()) consulta += "&codigoInterno=" + Valor(ACodigoProprio);

  TRUViIBPTaxProdutoDTO d;
  d.JSON = ConsultarAPI("/api/v1/produtos", consulta);
  const TResposta r(d.JSON);
  r.Preencher(d);
  d.EX = r.Inteiro("EX");
  return d;
}

TRUViIBPTaxServicoDTO TRUViIBPTax::API_ConsultarServico(const std::string& ANBS_LC116,
                                                        const std::string& AUF,
                                                        const std::string& ADescricaoServico,
                                                        const std::string& AUnidadeMedida,
                                                        double AValorUnitario) {
  ValidarConfiguracaoAPI();
  if (rtl::Trim(ANBS_LC116).empty()) throw ERUViIBPTax("Código NBS/LC-116 não foi informado.");
  if (rtl::Trim(AUF).empty()) throw ERUViIBPTax("UF não foi informado.");

  TRUViIBPTaxServicoDTO d;
  d.JSON = ConsultarAPI("/api/v1/servicos",
                        "&codigo=" + Valor(ANBS_LC116) + "&uf=" + Valor(AUF) + "&descricao=" +
                            Valor(ADescricaoServico) + "&unidadeMedida=" + Valor(AUnidadeMedida) +
                            "&valor=" + ValorMonetario(AValorUnitario));
  const TResposta r(d.JSON);
  r.Preencher(d);
  d.Tipo = r.Texto("Tipo");
  return d;
}

}  // namespace tables
