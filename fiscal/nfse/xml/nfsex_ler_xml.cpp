#include "fiscal/nfse/xml/nfsex_ler_xml.h"

#include <variant>

#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/lib_xml2_ext.h"
#include "fiscal/core/xml_base.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex_exception.h"
#include "fiscal/nfse/nfsex_parametros.h"
#include "fiscal/nfse/provider/nfsex_interface.h"
#include "fiscal/nfse/xml/nfsex_xml_internal.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/json.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

// A tabulated field: its value runs from after "<name>=" to the next "]"; the position moves
// to that "]". A name not found gives "" and leaves the position.
std::string CampoTabulado(const std::string& bloco, const std::string& nome, std::size_t& pos) {
  const std::size_t inicio = bloco.find(nome + "=", pos);
  if (inicio == std::string::npos) return {};
  const std::size_t valor = inicio + nome.size() + 1;
  std::size_t fim = bloco.find(']', valor);
  if (fim == std::string::npos) fim = bloco.size();
  pos = fim;
  return bloco.substr(valor, fim - valor);
}

double NumeroTabulado(const std::string& texto) {
  // Points are decimal marks as commas are: both become the Brazilian mark.
  const std::string s = Trocar(rtl::Trim(texto), ".", ",");
  double v = 0;
  return rtl::TryStrToFloat(s, v, rtl::TFormatSettings::Brazil()) ? v : 0;
}

double NumeroJson(const rtl::TJson& no) {
  if (!no.IsNumber()) return 0;
  rtl::Currency c;
  return rtl::TryStrToCurr(no.AsString(), c, rtl::TFormatSettings::Invariant()) ? c.ToDouble()
                                                                                   : no.AsFloat();
}

// The first bracketed block: from the first "[" or "{" to its matching closer, counting only
// brackets of that kind; the whole text when there is none or it never closes.
std::string PrimeiroBloco(const std::string& texto) {
  const std::size_t inicio = texto.find_first_of("[{");
  if (inicio == std::string::npos) return texto;
  const char abre = texto[inicio];
  const char fecha = abre == '[' ? ']' : '}';
  int nivel = 0;
  for (std::size_t i = inicio; i < texto.size(); ++i) {
    if (texto[i] == abre) ++nivel;
    if (texto[i] == fecha && --nivel == 0) return texto.substr(inicio, i - inicio + 1);
  }
  return texto;
}

}  // namespace

TNFSeRClass::TNFSeRClass(IRUViNFSeXProvider& provider)
    : provider_(&provider), tabServicos_(std::make_unique<TTabServicos>()) {}

TNFSeRClass::~TNFSeRClass() = default;

TNFSe& TNFSeRClass::NFSe() const {
  if (nfse_ == nullptr) throw ERUViNFSeException("NFS-e não informada");
  return *nfse_;
}

const rtl::TStringList& TNFSeRClass::ParamsTab() const { return tabServicos_->Linhas(); }

void TNFSeRClass::SetParamsTab(const rtl::TStringList& linhas) { tabServicos_->SetLinhas(linhas); }

bool TNFSeRClass::LerXml() {
  throw dfe::ERUViDFeException(NomeDaClasse(typeid(*this)) + ".LerXml, não implementado");
}

void TNFSeRClass::DefinirOpcoes() {
  TConfigGeral& g = Provider().GetConfigGeral();
  QuebradeLinha = g.QuebradeLinha;
  g.ImprimirLocalPrestServ = !g.Params.TemParametro("NaoImprimirLocalPrestServ");
}

bool TNFSeRClass::XmlEhNFSe(const std::string& xml) {
  const std::string s = rtl::LowerCase(dfe::RemoverPrefixosPadrao(xml));
  return s.find("/infnfse>") != std::string::npos ||
         s.find("/identificacaonfse>") != std::string::npos;
}

std::string TNFSeRClass::NormatizarXml(const std::string& xml) { return xml; }

// ---- Structured service description --------------------------------------------------------

void TNFSeRClass::LerDiscriminacao(const std::string& discriminacao) {
  TConfigGeral& g = Provider().GetConfigGeral();
  g.DetalharServico = false;
  std::string bloco = PrimeiroBloco(discriminacao);
  for (const char c : {'[', ']', '{', '}'})
    if (bloco.find(c) == std::string::npos) return;
  g.DetalharServico = true;

  TNFSe& n = NFSe();
  const auto adicionar = [&](const std::string& descricao, const std::string& codigo,
                             double quantidade, double unitario, double servico, double base,
                             double aliquota, double iss) {
    TItemServicoCollectionItem& item = n.Servico.ItemServico.New();
    item.Descricao = descricao;
    item.ItemListaServico =
        NormatizarItemListaServico(codigo.empty() ? n.Servico.ItemListaServico : codigo);
    item.xItemListaServico = ObterDescricaoServico(item.ItemListaServico);
    item.Quantidade = quantidade;
    item.ValorUnitario = unitario;
    item.ValorTotal = servico != 0 ? servico : unitario * quantidade;
    item.Aliquota = aliquota;
    item.BaseCalculo = base != 0 ? base : item.ValorTotal;
    item.ValorBCINSS = item.BaseCalculo;
    item.ValorISS = iss != 0 ? iss : item.BaseCalculo * item.Aliquota / 100;
  };

  if (bloco.find("\":") != std::string::npos) {
    const rtl::TJson raiz = rtl::TJson::Parse("{\"a\": " + bloco + "}");
    const rtl::TJson itens = raiz["a"];
    for (int i = 0; i < itens.Count() && itens.IsArray(); ++i) {
      const rtl::TJson o = itens[static_cast<std::size_t>(i)];
      adicionar(o["Descricao"].AsString(), o["ItemServico"].AsString(),
                NumeroJson(o["Quantidade"]), NumeroJson(o["ValorUnitario"]),
                NumeroJson(o["ValorServico"]), NumeroJson(o["ValorBaseCalculo"]),
                NumeroJson(o["Aliquota"]), NumeroJson(o["ValorISS"]));
    }
    return;
  }

  bloco = Trocar(bloco, "{[[Descricao={[[Descricao=", "{[[Descricao=");
  const std::size_t fim = bloco.find("]]}][");
  if (fim != std::string::npos) bloco = bloco.substr(0, fim + 3);
  std::size_t pos = 0;
  while (true) {
    const std::string descricao = CampoTabulado(bloco, "Descricao", pos);
    const std::string codigo = CampoTabulado(bloco, "ItemServico", pos);
    const double quantidade = NumeroTabulado(CampoTabulado(bloco, "Quantidade", pos));
    const double unitario = NumeroTabulado(CampoTabulado(bloco, "ValorUnitario", pos));
    const double servico = NumeroTabulado(CampoTabulado(bloco, "ValorServico", pos));
    const double base = NumeroTabulado(CampoTabulado(bloco, "ValorBaseCalculo", pos));
    const double aliquota = NumeroTabulado(CampoTabulado(bloco, "Aliquota", pos));
    const double iss = NumeroTabulado(CampoTabulado(bloco, "ValorISS", pos));
    if (descricao.empty()) break;
    adicionar(descricao, codigo, quantidade, unitario, servico, base, aliquota, iss);
  }
}

// ---- Codes and rates ------------------------------------------------------------------------

std::string TNFSeRClass::NormatizarItemListaServico(const std::string& codigo) {
  if (codigo.size() > 5) return codigo;
  int n = rtl::StrToIntDef(rtl::OnlyNumber(codigo), 0);
  if (n < 100) n = n * 100 + 1;
  const std::string lista = rtl::IntToStrZero(n, 4);
  const std::string listaPontuada = lista.substr(0, 2) + "." + lista.substr(2, 2);
  const std::string nacional = rtl::IntToStrZero(n, 6);
  const std::string nacionalPontuado =
      nacional.substr(0, 2) + "." + nacional.substr(2, 2) + "." + nacional.substr(4, 2);
  return ObterDescricaoServico(nacionalPontuado).empty() ? listaPontuada : nacionalPontuado;
}

std::string TNFSeRClass::NormatizarCodigoMunicipio(const std::string& codigo) {
  if (codigo.size() > 6) return codigo;
  return rtl::Copy(codigo, 1, 2) + rtl::IntToStrZero(rtl::StrToIntDef(rtl::Copy(codigo, 3, 5), 0), 5);
}

double TNFSeRClass::NormatizarAliquota(double aliquota) {
  return aliquota < 1 ? aliquota * 100 : aliquota;
}

void TNFSeRClass::CarregarTabServicos(bool somenteUmaVez) {
  tabServicos_->Carregar(Provider().GetConfigGeral(), somenteUmaVez);
}

std::string TNFSeRClass::ObterDescricaoServico(const std::string& codigo) {
  return tabServicos_->Descricao(codigo, Provider().GetConfigGeral());
}

std::string TNFSeRClass::ObterNomeMunicipioUF(int codigo, std::string& uf) const {
  uf.clear();
  if (IniParams == nullptr) return {};
  const std::string secao = rtl::IntToStr(codigo);
  uf = IniParams->ReadString(secao, "UF", "");
  return IniParams->ReadString(secao, "Nome", "");
}

void TNFSeRClass::LerCampoLink() {
  TNFSe& n = NFSe();
  if (!n.Link.empty()) return;
  std::string link;
  const std::string minusculas = rtl::LowerCase(n.OutrasInformacoes);
  std::size_t p = minusculas.find("http://");
  if (p == std::string::npos) p = minusculas.find("https://");
  if (p != std::string::npos) {
    const std::size_t fim = n.OutrasInformacoes.find(' ', p);
    link = n.OutrasInformacoes.substr(p, fim == std::string::npos ? std::string::npos : fim - p);
  } else {
    IRUViNFSeXProvider& prov = Provider();
    TLinkNFSeParam param;
    param.Ambiente = prov.GetConfigGeral().Ambiente == dfe::taProducao ? 0 : 1;
    param.ProLinkURL = prov.GetConfigWebServices().Producao.LinkURL;
    param.HomLinkURL = prov.GetConfigWebServices().Homologacao.LinkURL;
    param.xMunicipio = prov.GetConfigGeral().xMunicipio;
    link = n.LinkNFSe(&param);
  }
  n.Link = rtl::Trim(link);
}

// ---- Reading helpers ------------------------------------------------------------------------

const dfe::TRUViXmlNode& TNFSeRClass::PrepararLeitura() {
  QuebradeLinha = Provider().GetConfigGeral().QuebradeLinha;
  if (Arquivo().empty()) throw ERUViNFSeException("Arquivo xml não carregado.");
  // Before any repair walks the whole text.
  dfe::VerificarTamanhoXml(Arquivo().size());
  CarregarTabServicos(true);
  SetArquivo(NormatizarXml(Arquivo()));
  tpXML = XmlEhNFSe(Arquivo()) ? txmlNFSe : txmlRPS;
  Document().Clear();
  Document().LoadFromXml(Arquivo());
  if (Document().Root() == nullptr) throw ERUViNFSeException("Arquivo xml vazio.");
  NFSe().Clear();
  NFSe().tpXML = tpXML;
  return *Document().Root();
}

const dfe::TRUViXmlNode* TNFSeRClass::Filho(const dfe::TRUViXmlNode* no, const char* nome) {
  return no == nullptr ? nullptr : no->Childrens().ItemOf(dfe::ProcurarFilhoXml(no, nome, true));
}

std::string TNFSeRClass::Texto(const dfe::TRUViXmlNode* no, const char* nome) const {
  return std::get<std::string>(ObterConteudoFilho(no, nome, dfe::tcStr, true));
}

int TNFSeRClass::Inteiro(const dfe::TRUViXmlNode* no, const char* nome) const {
  return std::get<int>(ObterConteudoFilho(no, nome, dfe::tcInt, true));
}

double TNFSeRClass::Decimal(const dfe::TRUViXmlNode* no, const char* nome,
                            dfe::TRUViTipoCampo tipo) const {
  return std::get<double>(ObterConteudoFilho(no, nome, tipo, true));
}

rtl::TDateTime TNFSeRClass::DataHora(const dfe::TRUViXmlNode* no, const char* nome,
                                     dfe::TRUViTipoCampo tipo) const {
  return std::get<double>(ObterConteudoFilho(no, nome, tipo, true));
}

bool TNFSeRClass::Logico(const dfe::TRUViXmlNode* no, const char* nome) const {
  return std::get<bool>(ObterConteudoFilho(no, nome, dfe::tcBool, true));
}

std::string TNFSeRClass::ComQuebras(const std::string& texto) const {
  return Trocar(texto, QuebradeLinha, "\r\n");
}

}  // namespace nfse
