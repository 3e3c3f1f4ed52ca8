#include "fiscal/nfse/providers/webfisco_proprio.h"

#include <string_view>

#include "fiscal/core/dfe_report.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_exception.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

using dfe::tcDatVcto;
using dfe::tcDe2;
using dfe::tcInt;
using dfe::tcStr;
using dfe::TRUViXmlNode;
using abrasf::AdicionarErro;

// RPC encoding: every field with a value is a typed string.
constexpr std::string_view kTipoStringWF = "xsi:type=xsd:string";
constexpr const char* kAtributoStringWF = " xsi:type=\"xsd:string\"";
// The municipality's CNPJ of the homologation header.
constexpr const char* kCNPJHomologacaoWF = "00.000.000/0000-00";

std::string TrocarWF(const std::string& s, const std::string& de, const std::string& para) {
  return rtl::StringReplace(s, de, para, rtl::rfReplaceAll);
}

// "BR", "EXTERIOR" or "NAOINFORMADO" from the customer's country text.
std::string LocalidadeWF(const TNFSe& n) {
  const std::string pais = rtl::UpperCase(rtl::Trim(n.Tomador.Endereco.xPais));
  if (pais.empty()) return "NAOINFORMADO";
  if (pais == "BR" || pais == "BRASIL" || pais == "BRAZIL") return "BR";
  return "EXTERIOR";
}

// The state of a note the two layouts share.
struct TContextoWebFisco {
  explicit TContextoWebFisco(const TNFSe& n)
      : simples(n.OptanteSimplesNacional == snSim), localidade(LocalidadeWF(n)) {
    if (localidade == "EXTERIOR")
      nif = rtl::Trim(n.Tomador.IdentificacaoTomador.Nif).empty() ? "0" : "1";
    const std::string pais = rtl::UpperCase(rtl::Trim(n.Tomador.Endereco.xPais));
    if (localidade == "EXTERIOR" && pais.size() == 2) paisTomador = pais;
    const std::string paisServico = rtl::UpperCase(rtl::Trim(n.Servico.xPais));
    paisLoc = paisServico.size() == 2 ? paisServico : "BR";
    const std::string cst = rtl::Trim(CSTPisNFSeToStr(n.Servico.Valores.CSTPis));
    sitTribPisCofins = cst.empty() ? "00" : cst;
  }
  bool Brasil() const { return localidade == "BR"; }
  bool Exterior() const { return localidade == "EXTERIOR"; }
  std::string CnpjCpfNif(const TNFSe& n) const {
    if (Brasil()) return dfe::FormatarCNPJouCPF(n.Tomador.IdentificacaoTomador.CpfCnpj);
    if (Exterior() && nif == "1") return rtl::Trim(n.Tomador.IdentificacaoTomador.Nif);
    return "";
  }
  std::string NifMotivo(const TNFSe& n) const {
    return Exterior() && nif == "0" ? NaoNIFToStr(n.Tomador.IdentificacaoTomador.cNaoNIF) : "";
  }

  bool simples;
  std::string localidade;
  std::string nif;
  std::string paisTomador;
  std::string paisLoc;
  std::string sitTribPisCofins;
};

// Appends the fields of one EnvNfe, each required, layout id "#", typed xsd:string.
class TCamposEnvNfe {
public:
  TCamposEnvNfe(TNFSeWClass& w, TRUViXmlNode& raiz) : w_(w), raiz_(raiz) {}

  void Campo(dfe::TRUViTipoCampo tipo, std::string_view tag, int min, int max,
             const dfe::TValorCampo& valor) {
    raiz_.AppendLeaf(w_.EscreverCampo(tipo, "#", tag, min, max, 1, valor, {}, true, kTipoStringWF));
  }
  void Texto(std::string_view tag, int min, int max, const std::string& valor) {
    Campo(tcStr, tag, min, max, valor);
  }
  void Vazio(std::string_view tag, int min, int max) { Texto(tag, min, max, ""); }
  void Decimal(std::string_view tag, int min, int max, double valor) {
    Campo(tcDe2, tag, min, max, valor);
  }
  // The amount when above zero, else an empty text of the same size.
  void DecimalPositivo(std::string_view tag, int min, int max, double valor) {
    if (valor > 0)
      Decimal(tag, min, max, valor);
    else
      Vazio(tag, min, max);
  }
  void Data(std::string_view tag, int min, int max, rtl::TDateTime valor) {
    Campo(tcDatVcto, tag, min, max, valor);
  }
  void Inteiro(std::string_view tag, int min, int max, int valor) {
    Campo(tcInt, tag, min, max, valor);
  }

  // usuario, pass, prf, usr in production; prf with the zero CNPJ and usr in homologation.
  void Cabecalho(const TNFSeWClass& w, const TNFSe& n) {
    if (w.Ambiente == dfe::taProducao) {
      Texto("usuario", 1, 6, w.Usuario);
      Texto("pass", 1, 6, w.Senha);
      Texto("prf", 1, 18, dfe::FormatarCNPJ(w.CNPJPrefeitura));
    } else {
      Texto("prf", 1, 18, kCNPJHomologacaoWF);
    }
    Texto("usr", 1, 18, dfe::FormatarCNPJouCPF(n.Prestador.IdentificacaoPrestador.CpfCnpj));
  }

  // lgr, num, cpl, bai of the customer.
  void Logradouro(const TEndereco& e) {
    Texto("lgr", 1, 60, e.Endereco);
    Texto("num", 1, 6, e.Numero);
    Texto("cpl", 1, 20, e.Complemento);
    Texto("bai", 1, 40, e.Bairro);
  }
  // The construction and event address fields, alike in both layouts after their options.
  void EnderecoObra(const TEndereco& e) {
    Texto("infobrascep", 1, 8, rtl::OnlyNumber(e.CEP));
    Texto("infobrasmunicipio", 1, 4, e.CodigoMunicipio);
    Texto("infobrasufproviciaregiao", 1, 60, e.UF);
    Texto("infobraslogradouro", 1, 60, e.Endereco);
    Texto("infobrasnumero", 1, 6, e.Numero);
    Texto("infobrascomplemento", 1, 20, e.Complemento);
    Texto("infobrasbairro", 1, 40, e.Bairro);
  }
  void EventoSemOpcao(const TEvento& ev) {
    Texto("infoatividadeeventodatainicial", 1, 10, DataDia(ev.dtIni));
    Texto("infoatividadeeventodatafinal", 1, 10, DataDia(ev.dtFim));
    Texto("infoatividadeeventodescricao", 1, 255, ev.xNome);
    Texto("infoatividadeeventoidentificacao", 1, 30, ev.idAtvEvt);
    const TEndereco& e = ev.Endereco;
    Texto("infoatividadeeventocep", 1, 8, rtl::OnlyNumber(e.CEP));
    Texto("infoatividadeeventomunicipio", 1, 4, e.CodigoMunicipio);
    Texto("infoatividadeeventoufregiaoestado", 1, 60, e.UF);
    Texto("infoatividadeeventologradouro", 1, 60, e.Endereco);
    Texto("infoatividadeeventonumero", 1, 6, e.Numero);
    Texto("infoatividadeeventocomplemento", 1, 20, e.Complemento);
    Texto("infoatividadeeventobairro", 1, 40, e.Bairro);
  }
  // bpis .. cofins: six empty texts for CST "00".
  void PisCofins(const TContextoWebFisco& c, double base, const TValores& v) {
    if (c.sitTribPisCofins == "00") {
      for (const char* tag : {"bpis", "apis", "pis", "bcofins", "acofins", "cofins"})
        Vazio(tag, 1, std::string_view(tag).front() == 'a' ? 6 : 12);
      return;
    }
    Decimal("bpis", 1, 12, base);
    Decimal("apis", 1, 6, v.AliquotaPis);
    Decimal("pis", 1, 12, v.ValorPis);
    Decimal("bcofins", 1, 12, base);
    Decimal("acofins", 1, 6, v.AliquotaCofins);
    Decimal("cofins", 1, 12, v.ValorCofins);
  }

  static std::string DataDia(rtl::TDateTime d) {
    return d > 0 ? rtl::FormatDateTime("DD/MM/YYYY", d) : std::string();
  }

private:
  TNFSeWClass& w_;
  TRUViXmlNode& raiz_;
};

double LiquidoAPagarWF(const TValores& v) {
  return v.ValorServicos - v.DescontoIncondicionado - v.DescontoCondicionado - v.OutrosDescontos -
         v.ValorIssRetido;
}

// A note without service items writes its item fields empty (each with its alert).
const TItemServicoCollectionItem* PrimeiroItemWF(const TNFSe& n) {
  return n.Servico.ItemServico.Count() > 0 ? &n.Servico.ItemServico.Items(0) : nullptr;
}

TRUViXmlNode& NovaRaizWF(TNFSeWClass& w) {
  w.ListaDeAlertas().Clear();
  w.Document().Clear();
  w.Document().SetRoot(w.CriarElemento("EnvNfe"));
  return *w.Document().Root();
}

// The general date parser of the answers: "YYYY/MM/DD" or "DD/MM/YYYY", then an optional
// time after "T" or a blank; empty texts and zero years are the zero date.
rtl::TDateTime LerDataWF(const std::string& texto) {
  const std::string t = rtl::Trim(texto);
  if (t.empty() || t.rfind("0000/", 0) == 0 || t.find("/0000") != std::string::npos) return 0;
  const auto parte = [&](std::size_t pos, std::size_t len) {
    return pos < t.size() ? rtl::StrToIntDef(t.substr(pos, len), 0) : 0;
  };
  const bool diaPrimeiro = t.size() > 2 && t[2] == '/';
  const int ano = diaPrimeiro ? parte(6, 4) : parte(0, 4);
  const int mes = parte(diaPrimeiro ? 3 : 5, 2);
  const int dia = diaPrimeiro ? parte(0, 2) : parte(8, 2);
  if (ano == 0 || mes == 0 || dia == 0) return 0;
  const std::size_t h = t.size() > 10 && (t[10] == 'T' || t[10] == ' ') ? 11 : std::string::npos;
  if (h == std::string::npos) return rtl::EncodeDate(ano, mes, dia);
  return rtl::EncodeDateTime(ano, mes, dia, parte(h, 2), parte(h + 3, 2), parte(h + 6, 2), 0);
}

int InteiroWF(const std::string& t) { return rtl::StrToIntDef(rtl::Trim(t), 0); }

const TRUViXmlNode* FilhoWebFisco(const TRUViXmlNode* no, const char* nome) {
  return no == nullptr ? nullptr : no->Childrens().FindAnyNs(nome);
}

std::string TextoWebFisco(const TRUViXmlNode* no, const char* nome) {
  const TRUViXmlNode* f = FilhoWebFisco(no, nome);
  return f == nullptr ? std::string() : rtl::Trim(f->Content());
}

// The answer document of one exchange; X201 for an empty answer.
bool CarregarRetornoWF(TNFSeWebserviceResponse& r, dfe::TRUViXmlDocument& doc) {
  if (r.ArquivoRetorno.empty()) {
    AdicionarErro(r, "X201", "WebService retornou um XML vazio.");
    return false;
  }
  doc.LoadFromXml(r.ArquivoRetorno);
  return doc.Root() != nullptr;
}

}  // namespace

// ---- Writers -------------------------------------------------------------------------------

bool TNFSeW_WebFisco::GerarXml() {
  DefinirOpcoes();
  TRUViXmlNode& raiz = NovaRaizWF(*this);
  const TNFSe& n = NFSe();
  const TContextoWebFisco c(n);
  const TValores& v = n.Servico.Valores;
  const TDadosTomador& t = n.Tomador;
  TCamposEnvNfe f(*this, raiz);

  f.Cabecalho(*this, n);
  f.Texto("ctr", 1, 8, n.IdentificacaoRps.Numero);
  f.Texto("cnpjcpfnif", 9, 18, c.CnpjCpfNif(n));
  f.Texto("cnpjcpfnifnome", 1, 60, t.RazaoSocial);
  f.Texto("ie", 1, 20, t.IdentificacaoTomador.InscricaoEstadual);
  f.Texto("im", 1, 15, t.IdentificacaoTomador.InscricaoMunicipal);
  f.Logradouro(t.Endereco);
  f.Texto("cid", 1, 4, c.Brasil() ? t.Endereco.xMunicipio : "");
  f.Texto("est", 1, 2, c.Brasil() ? t.Endereco.UF : "");
  f.Texto("cep", 1, 8, rtl::OnlyNumber(t.Endereco.CEP));
  f.Texto("fon", 1, 12, t.Contato.Telefone);
  f.Texto("mail", 1, 50, t.Contato.Email);
  f.Data("dataemissao", 1, 10, n.DataEmissao);
  f.Texto("localestab", 2, 12, c.localidade);
  f.Texto("nifinf", 1, 1, c.nif);
  f.Texto("nifmotivo", 1, 1, c.NifMotivo(n));
  f.Texto("pais", 1, 2, c.paisTomador);
  f.Texto("epr", 1, 60, c.Exterior() ? t.Endereco.UF : "");

  const TParcelasCollection& parcelas = n.CondicaoPagamento.Parcelas;
  for (int i = 1; i <= 6; ++i) {
    const std::string k = std::to_string(i);
    const TParcelasCollectionItem* p = i <= parcelas.Count() ? &parcelas.Items(i - 1) : nullptr;
    f.Texto("f" + k + "n", 1, 15, p != nullptr ? p->Parcela : "");
    if (p != nullptr && p->DataVencimento > 0)
      f.Data("f" + k + "d", 1, 10, p->DataVencimento);
    else
      f.Vazio("f" + k + "d", 1, 10);
    f.DecimalPositivo("f" + k + "v", 1, 12, p != nullptr ? p->Valor : 0);
  }
  const TItemServicoCollection& itens = n.Servico.ItemServico;
  const auto item = [&](int i) { return i <= itens.Count() ? &itens.Items(i - 1) : nullptr; };
  for (int i = 1; i <= 3; ++i)
    f.Texto("item" + std::to_string(i), 1, 5, item(i) ? item(i)->ItemListaServico : "");
  for (int i = 1; i <= 3; ++i)
    f.Decimal("aliq" + std::to_string(i), 1, 5, item(i) ? item(i)->Aliquota : 0);
  for (int i = 1; i <= 3; ++i)
    f.Decimal("val" + std::to_string(i), 1, 12, item(i) ? item(i)->ValorUnitario : 0);

  f.Texto("codnbs", 1, 9, n.Servico.CodigoNBS);
  f.Texto("clatribscbs", 1, 6, n.Servico.cClassTrib);
  f.Texto("sittribpiscofins", 2, 2, c.sitTribPisCofins);
  f.Texto("tipretpiscofins", 1, 1, tpRetPisCofinsToStr(v.tpRetPisCofins));
  f.Texto("loc", 1, 4,
          n.Prestador.Endereco.CodigoMunicipio == std::to_string(n.Servico.MunicipioIncidencia)
              ? std::string("0000")
              : n.Servico.CodigoMunicipio);
  f.Texto("impret", 1, 3, v.IssRetido == stRetencao ? "SIM" : "NAO");
  f.Texto("txt", 1, 720, item(1) ? item(1)->Descricao : "");
  for (const char* tag : {"impfederal", "impestadual", "impmunicipal"}) {
    if (c.simples)
      f.Vazio(tag, 1, 4);
    else
      f.Decimal(tag, 1, 4, 0.0);
  }
  f.Decimal("val", 1, 12, v.ValorServicos);
  f.Decimal("valtrib", 1, 12, v.ValorServicos);
  f.Decimal("iss", 1, 12, v.ValorIss);
  f.Decimal("issret", 1, 12, v.ValorIssRetido);
  f.Decimal("issrec", 1, 12, v.ValorIss - v.ValorIssRetido);
  f.Decimal("liqpag", 1, 12, LiquidoAPagarWF(v));
  f.Decimal("desci", 1, 12, v.DescontoIncondicionado);
  f.Decimal("desco", 1, 12, v.DescontoCondicionado);
  f.DecimalPositivo("binss", 1, 12, v.tribFed.vBCPCP);
  f.DecimalPositivo("birrf", 1, 12, v.tribFed.vBCPIRRF);
  f.DecimalPositivo("bcsll", 1, 12, v.tribFed.vBCCSLL);
  f.DecimalPositivo("airrf", 1, 6, v.AliquotaIr);
  f.DecimalPositivo("irrf", 1, 12, v.ValorIr);
  f.DecimalPositivo("acsll", 1, 6, v.AliquotaCsll);
  f.DecimalPositivo("csll", 1, 12, v.ValorCsll);
  f.DecimalPositivo("ainss", 1, 6, v.AliquotaInss);
  f.DecimalPositivo("inss", 1, 12, v.ValorInss);
  f.PisCofins(c, 0.0, v);
  for (int i = 4; i <= 8; ++i) f.Vazio("item" + std::to_string(i), 1, 5);
  for (int i = 4; i <= 8; ++i) f.Decimal("aliq" + std::to_string(i), 1, 5, 0.0);
  for (int i = 4; i <= 8; ++i) f.Decimal("val" + std::to_string(i), 1, 5, 0.0);
  for (int i = 1; i <= 8; ++i)
    f.Texto("iteser" + std::to_string(i), 1, 5,
            i == 1 && c.simples ? n.Servico.ItemListaServico : "");
  for (int i = 1; i <= 8; ++i)
    f.Decimal("alqser" + std::to_string(i), 1, 5, i == 1 && c.simples ? v.Aliquota : 0.0);
  for (int i = 1; i <= 8; ++i)
    f.Decimal("valser" + std::to_string(i), 1, 12, i == 1 && c.simples ? v.ValorServicos : 0.0);
  f.Texto("paisloc", 1, 2, c.paisLoc);
  f.Decimal("ssrecbr", 1, 12, c.simples ? n.Prestador.ValorReceitaBruta : 0.0);
  f.Texto("ssusr", 1, 3, c.simples ? "SIM" : "NAO");
  f.Texto("ssanexo", 1, 15, c.simples ? n.Prestador.Anexo : "");
  f.Texto("ssdtini", 1, 10,
          c.simples ? rtl::FormatDateTime("DD/MM/YYYY", n.Prestador.DataInicioAtividade) : " ");
  f.Vazio("percded", 1, 6);
  f.DecimalPositivo("per2", 1, 5, v.AliquotaDeducoes);

  const TDadosConstrucaoCivil& obra = n.ConstrucaoCivil;
  f.Inteiro("infobrasopcao", 1, 1, obra.infobrasopcao);
  f.Texto("infobrascodobra", 1, 30, obra.CodigoObra);
  f.Texto("infobrasim", 1, 30, obra.inscImobFisc);
  f.Texto("ccib", 1, 8, rtl::IntToStrZero(obra.Cib, 8));
  f.EnderecoObra(obra.Endereco);
  const TEvento& ev = n.Servico.Evento;
  f.Inteiro("infoatividadeeventoopcao", 1, 1, ev.infoatividadeeventoopcao);
  f.EventoSemOpcao(ev);

  const TComExterior& ce = n.Servico.comExt;
  f.Texto("infocomextmodoprest", 1, 1, std::to_string(static_cast<int>(ce.mdPrestacao)));
  f.Texto("infocomextvinculo", 1, 1, std::to_string(static_cast<int>(ce.vincPrest)));
  f.Texto("infocomextmoeda_codigo", 1, 3, rtl::IntToStrZero(ce.tpMoeda, 3));
  f.Decimal("infocomextvlrmoeda", 1, 12, ce.vServMoeda);
  f.Texto("infocomextmecprest", 1, 2, rtl::IntToStrZero(static_cast<int>(ce.mecAFComexP), 2));
  f.Texto("infocomextmectomador", 1, 2, rtl::IntToStrZero(static_cast<int>(ce.mecAFComexT), 2));
  f.Texto("vincopemovtempbens", 1, 1, std::to_string(static_cast<int>(ce.movTempBens)));
  f.Texto("didsidadri", 1, 12, ce.nDI);
  f.Texto("reaverb", 1, 12, ce.nRE);
  f.Texto("compartdpsmdic", 1, 1, std::to_string(ce.mdic));
  for (int i = 1; i <= 5; ++i)
    for (const char* campo : {"itemsac", "itemsaq", "itemsav", "itemsat"})
      f.Vazio(campo + std::to_string(i), 1, 60);
  f.Texto("sslimite", 1, 6, "NAO");
  f.DecimalPositivo("descoutros", 1, 12, v.OutrosDescontos);
  for (int i = 7; i <= 12; ++i) {
    const std::string k = std::to_string(i);
    f.Vazio("f" + k + "n", 1, 15);
    f.Vazio("f" + k + "d", 1, 10);
    f.Vazio("f" + k + "v", 1, 12);
  }
  return true;
}

bool TNFSeW_WebFisco101::GerarXml() {
  DefinirOpcoes();
  TRUViXmlNode& raiz = NovaRaizWF(*this);
  const TNFSe& n = NFSe();
  const TContextoWebFisco c(n);
  const TValores& v = n.Servico.Valores;
  const TDadosTomador& t = n.Tomador;
  const TItemServicoCollectionItem* item = PrimeiroItemWF(n);
  TCamposEnvNfe f(*this, raiz);

  f.Cabecalho(*this, n);
  f.Texto("ctr", 1, 8, n.IdentificacaoRps.Numero);
  f.Data("dataemissao", 1, 10, n.DataEmissao);
  f.Texto("localestab", 2, 12, c.localidade);
  f.Texto("nifinf", 1, 1, c.nif);
  f.Texto("nifmotivo", 1, 1, c.NifMotivo(n));
  f.Texto("cnpjcpfnif", 9, 18, c.CnpjCpfNif(n));
  f.Texto("cnpjcpfnifnome", 1, 60, t.RazaoSocial);
  f.Texto("im", 1, 15, t.IdentificacaoTomador.InscricaoMunicipal);
  f.Texto("ie", 1, 20, t.IdentificacaoTomador.InscricaoEstadual);
  f.Logradouro(t.Endereco);
  f.Texto("cep", 1, 8, rtl::OnlyNumber(t.Endereco.CEP));
  f.Texto("cid", 1, 4, c.Brasil() ? t.Endereco.CodigoMunicipio : "");
  f.Texto("est", 1, 2, c.Brasil() ? t.Endereco.UF : "");
  f.Texto("pais", 1, 2, c.paisTomador);
  f.Texto("epr", 1, 60, c.Exterior() ? t.Endereco.UF : "");
  f.Texto("fone", 1, 12, t.Contato.Telefone);
  f.Texto("mail", 1, 50, t.Contato.Email);
  f.Texto("paisloc", 1, 2, c.paisLoc);
  f.Texto("loc", 1, 4,
          rtl::Trim(n.Servico.CodigoMunicipio).empty() ? std::string("0000")
                                                       : n.Servico.CodigoMunicipio);
  f.Texto("txt", 1, 720, item ? item->Descricao : "");
  f.Decimal("impfederal", 1, 4, c.simples ? 0.0 : v.totTrib.pTotTribFed);
  f.Decimal("impestadual", 1, 4, c.simples ? 0.0 : v.totTrib.pTotTribEst);
  f.Decimal("impmunicipal", 1, 4, c.simples ? 0.0 : v.totTrib.pTotTribMun);
  f.Texto("item1", 1, 5, item ? item->ItemListaServico : "");
  if (item)
    f.Decimal("aliq1", 1, 5, item->Aliquota);
  else
    f.Vazio("aliq1", 1, 5);
  f.Texto("impret", 1, 3, v.IssRetido == stRetencao ? "SIM" : "NAO");
  if (item)
    f.Decimal("val1", 1, 12, item->ValorUnitario);
  else
    f.Vazio("val1", 1, 12);
  f.Texto("codnbs", 1, 9, n.Servico.CodigoNBS);
  f.Texto("clatribscbs", 1, 6, n.Servico.cClassTrib);
  f.Texto("sittribpiscofins", 2, 2, c.sitTribPisCofins);
  f.Texto("tipretpiscofins", 1, 1, tpRetPisCofinsToStr(v.tpRetPisCofins));
  f.PisCofins(c, v.BaseCalculoPisCofins, v);
  f.DecimalPositivo("birrf", 1, 12, v.tribFed.vBCPIRRF);
  f.DecimalPositivo("airrf", 1, 6, v.AliquotaIr);
  f.DecimalPositivo("irrf", 1, 12, v.ValorIr);
  f.DecimalPositivo("bcsll", 1, 12, v.tribFed.vBCCSLL);
  f.DecimalPositivo("acsll", 1, 6, v.AliquotaCsll);
  f.DecimalPositivo("csll", 1, 12, v.ValorCsll);
  f.DecimalPositivo("binss", 1, 12, v.tribFed.vBCPCP);
  f.DecimalPositivo("ainss", 1, 6, v.AliquotaInss);
  f.DecimalPositivo("inss", 1, 12, v.ValorInss);
  f.DecimalPositivo("desci", 1, 12, v.DescontoIncondicionado);
  f.DecimalPositivo("desco", 1, 12, v.DescontoCondicionado);
  f.DecimalPositivo("descoutros", 1, 12, v.OutrosDescontos);
  f.Vazio("per", 1, 6);
  f.DecimalPositivo("per2", 1, 5, v.AliquotaDeducoes);
  f.Decimal("valtrib", 1, 12, v.ValorServicos);
  f.Decimal("iss", 1, 12, v.ValorIss);
  f.DecimalPositivo("issret", 1, 12, v.ValorIssRetido);
  f.Decimal("issrec", 1, 12, v.ValorIss - v.ValorIssRetido);
  f.Decimal("liqpag", 1, 12, LiquidoAPagarWF(v));
  f.Texto("ssusr", 1, 3, c.simples ? "SIM" : "NAO");
  f.Texto("ssanexo", 1, 15, c.simples ? n.Prestador.Anexo : "");
  f.Texto("ssdtini", 1, 10,
          c.simples ? rtl::FormatDateTime("DD/MM/YYYY", n.Prestador.DataInicioAtividade) : " ");

  const TDadosConstrucaoCivil& obra = n.ConstrucaoCivil;
  const bool comObra = obra.infobrasopcao >= 1;
  if (comObra)
    f.Inteiro("infobrasopcao", 1, 1, obra.infobrasopcao);
  else
    f.Vazio("infobrasopcao", 1, 1);
  f.Texto("infobrascodobra", 1, 30, obra.CodigoObra);
  f.Texto("infobrasim", 1, 30, obra.inscImobFisc);
  f.Texto("ccib", 1, 8, comObra ? rtl::IntToStrZero(obra.Cib, 8) : "");
  f.EnderecoObra(obra.Endereco);
  const TEvento& ev = n.Servico.Evento;
  if (ev.infoatividadeeventoopcao >= 1)
    f.Inteiro("infoatividadeeventoopcao", 1, 1, ev.infoatividadeeventoopcao);
  else
    f.Vazio("infoatividadeeventoopcao", 1, 1);
  f.EventoSemOpcao(ev);

  const TComExterior& ce = n.Servico.comExt;
  const std::string vinculo = vincPrestToStr(ce.vincPrest);
  f.Texto("infocomextmodoprest", 1, 1, mdPrestacaoToStr(ce.mdPrestacao));
  f.Texto("infocomextvinculo", 1, 1, vinculo == "9" ? "" : vinculo);
  f.Texto("infocomextmoeda_codigo", 1, 3, ce.tpMoeda >= 1 ? rtl::IntToStrZero(ce.tpMoeda, 3) : "");
  f.DecimalPositivo("infocomextvlrmoeda", 1, 12, ce.vServMoeda);
  const int mecP = static_cast<int>(ce.mecAFComexP), mecT = static_cast<int>(ce.mecAFComexT);
  const int mov = static_cast<int>(ce.movTempBens);
  f.Texto("infocomextmecprest", 1, 2, mecP != 0 ? rtl::IntToStrZero(mecP, 2) : "");
  f.Texto("infocomextmectomador", 1, 2, mecT != 0 ? rtl::IntToStrZero(mecT, 2) : "");
  f.Texto("vincopemovtempbens", 1, 1, mov != 0 ? std::to_string(mov) : "");
  f.Texto("didsidadri", 1, 12, ce.nDI);
  f.Texto("reaverb", 1, 12, ce.nRE);
  f.Texto("compartdpsmdic", 1, 1, ce.mdic < 2 ? std::to_string(ce.mdic) : "");
  return true;
}

// ---- Reader --------------------------------------------------------------------------------

bool TNFSeR_WebFisco::XmlEhNFSe(const std::string& xml) {
  // The query answers carry the note's number; an EnvNfe never does.
  return rtl::LowerCase(xml).find("<nfenumero") != std::string::npos;
}

bool TNFSeR_WebFisco::LerXml() {
  const TRUViXmlNode& raiz = PrepararLeitura();
  struct TLiberar {
    dfe::TRUViXmlDocument& d;
    ~TLiberar() { d.Clear(); }
  } liberar{Document()};
  const bool lido = tpXML == txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
  LerDiscriminacao(NFSe().Servico.Discriminacao);
  return lido;
}

bool TNFSeR_WebFisco::LerXmlNfse(const TRUViXmlNode& no) {
  TNFSe& n = NFSe();
  TValores& v = n.Servico.Valores;
  TDadosTomador& t = n.Tomador;
  n.Numero = Texto(&no, "nfenumero");
  n.DataEmissao =
      LerDataWF(TrocarWF(Texto(&no, "nfedata"), "-", "/") + "T" + Texto(&no, "nfehora"));
  n.CodigoVerificacao = Texto(&no, "nfeautenticacao");
  n.SituacaoNfse = rtl::UpperCase(Texto(&no, "nfestatus")) == "SIM" ? snCancelado : snNormal;
  n.InfID.ID = Texto(&no, "nfecontrole");
  n.Prestador.IdentificacaoPrestador.CpfCnpj = Texto(&no, "emitentecnpj");
  n.IdentificacaoRps.Numero = Texto(&no, "nfenumerorps");
  n.Link = TrocarWF(Texto(&no, "nfelink"), "&amp;", "&");
  n.MotivoCancelamento = Texto(&no, "nfeobservacoes");
  t.RazaoSocial = Texto(&no, "destinatariorsocial");
  t.IdentificacaoTomador.CpfCnpj = Texto(&no, "destinatariocnpj");
  t.IdentificacaoTomador.InscricaoEstadual = Texto(&no, "destinatarioinscest");
  t.IdentificacaoTomador.InscricaoMunicipal = Texto(&no, "destinatarioinscmun");
  t.Endereco.Endereco = Texto(&no, "destinatarioendereco");
  t.Endereco.Numero = Texto(&no, "destinatarionumero");
  t.Endereco.Complemento = Texto(&no, "destinatariocomplemento");
  t.Endereco.Bairro = Texto(&no, "destinatariobairro");
  t.Endereco.xMunicipio = Texto(&no, "destinatariocidade");
  t.Endereco.UF = Texto(&no, "destinatarioestado");
  t.Endereco.CEP = Texto(&no, "destinatariocep");
  for (int k = 1;; ++k) {
    const std::string s = std::to_string(k);
    const std::string numero = Texto(&no, ("nfenumfatura" + s).c_str());
    if (numero.empty()) break;
    TParcelasCollectionItem& p = n.CondicaoPagamento.Parcelas.New();
    p.Parcela = numero;
    p.DataVencimento = LerDataWF(Texto(&no, ("nfedatfatura" + s).c_str()));
    p.Valor = Decimal(&no, ("nfevalfatura" + s).c_str());
  }
  v.ValorServicos = Decimal(&no, "nfevalor");
  if (v.ValorServicos == 0) v.ValorServicos = Decimal(&no, "nfevaltributavel");
  v.ValorLiquidoNfse = v.ValorServicos;
  v.ValorIss = Decimal(&no, "nfevaliss");
  v.ValorIssRetido = Decimal(&no, "nfevalissretido");
  v.DescontoIncondicionado = Decimal(&no, "nfevaldescincondicional");
  v.DescontoCondicionado = Decimal(&no, "nfevaldescoutros");
  v.AliquotaPis = Decimal(&no, "nfealiqpis");
  v.ValorPis = Decimal(&no, "nfevalpis");
  v.AliquotaCofins = Decimal(&no, "nfealiqcofins");
  v.ValorCofins = Decimal(&no, "nfevalcofins");
  v.AliquotaCsll = Decimal(&no, "nfealiqcsll");
  v.ValorCsll = Decimal(&no, "nfevalcsll");
  v.AliquotaInss = Decimal(&no, "nfealiqinss");
  v.ValorInss = Decimal(&no, "nfevalinss");
  v.AliquotaIr = Decimal(&no, "nfealiqirrf");
  v.ValorIr = Decimal(&no, "nfevalirrf");
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  const std::string descricao = Texto(&no, "nfedescricaoservicos");
  if (!descricao.empty()) n.Servico.ItemServico.New().Descricao = ComQuebras(descricao);
  return true;
}

bool TNFSeR_WebFisco::LerXmlRps(const TRUViXmlNode& no) {
  TNFSe& n = NFSe();
  TValores& v = n.Servico.Valores;
  TDadosTomador& t = n.Tomador;
  TDadosConstrucaoCivil& obra = n.ConstrucaoCivil;
  TEvento& ev = n.Servico.Evento;
  TComExterior& ce = n.Servico.comExt;
  n.Prestador.IdentificacaoPrestador.CpfCnpj = Texto(&no, "usr");
  n.Prestador.ValorReceitaBruta = Decimal(&no, "ssrecbr");
  n.Prestador.DataInicioAtividade = DataHora(&no, "ssdtini", tcDatVcto);
  n.IdentificacaoRps.Numero = Texto(&no, "ctr");
  t.RazaoSocial = Texto(&no, "cnpjcpfnifnome");
  t.IdentificacaoTomador.CpfCnpj = Texto(&no, "cnpjcpfnif");
  t.IdentificacaoTomador.InscricaoEstadual = Texto(&no, "ie");
  t.IdentificacaoTomador.InscricaoMunicipal = Texto(&no, "im");
  t.Endereco.Endereco = Texto(&no, "lgr");
  t.Endereco.Numero = Texto(&no, "num");
  t.Endereco.Complemento = Texto(&no, "cpl");
  t.Endereco.Bairro = Texto(&no, "bai");
  t.Endereco.xMunicipio = Texto(&no, "cid");
  t.Endereco.UF = Texto(&no, "est");
  t.Endereco.CEP = Texto(&no, "cep");
  t.Contato.Telefone = Texto(&no, "fon");
  t.Contato.Email = Texto(&no, "mail");
  n.DataEmissao = DataHora(&no, "dataemissao", tcDatVcto);
  n.Servico.CodigoNBS = Texto(&no, "codnbs");
  n.Servico.cClassTrib = Texto(&no, "clatribscbs");
  bool ok = true;
  if (const std::string s = Texto(&no, "sittribpiscofins"); !s.empty())
    v.CSTPis = StrToCSTPisNFSe(ok, s);
  if (const std::string s = Texto(&no, "tipretpiscofins"); !s.empty())
    v.tpRetPisCofins = StrTotpRetPisCofins(ok, s);
  v.tribFed.vBCPCP = Decimal(&no, "binss");
  v.tribFed.vBCPIRRF = Decimal(&no, "birrf");
  v.tribFed.vBCCSLL = Decimal(&no, "bcsll");
  v.AliquotaIr = Decimal(&no, "airrf");
  v.AliquotaCsll = Decimal(&no, "acsll");
  v.AliquotaInss = Decimal(&no, "ainss");
  obra.infobrasopcao = Inteiro(&no, "infobrasopcao");
  obra.CodigoObra = Texto(&no, "infobrascodobra");
  obra.inscImobFisc = Texto(&no, "infobrasim");
  obra.Cib = Inteiro(&no, "ccib");
  obra.Endereco.CEP = Texto(&no, "infobrascep");
  obra.Endereco.CodigoMunicipio = Texto(&no, "infobrasmunicipio");
  obra.Endereco.UF = Texto(&no, "infobrasufproviciaregiao");
  obra.Endereco.Endereco = Texto(&no, "infobraslogradouro");
  obra.Endereco.Numero = Texto(&no, "infobrasnumero");
  obra.Endereco.Complemento = Texto(&no, "infobrascomplemento");
  obra.Endereco.Bairro = Texto(&no, "infobrasbairro");
  ev.infoatividadeeventoopcao = Inteiro(&no, "infoatividadeeventoopcao");
  // The writers put these dates day-first; the parser takes either order.
  if (const std::string s = Texto(&no, "infoatividadeeventodatainicial"); !s.empty())
    ev.dtIni = LerDataWF(s);
  if (const std::string s = Texto(&no, "infoatividadeeventodatafinal"); !s.empty())
    ev.dtFim = LerDataWF(s);
  ev.xNome = Texto(&no, "infoatividadeeventodescricao");
  ev.idAtvEvt = Texto(&no, "infoatividadeeventoidentificacao");
  ev.Endereco.CEP = Texto(&no, "infoatividadeeventocep");
  ev.Endereco.CodigoMunicipio = Texto(&no, "infoatividadeeventomunicipio");
  ev.Endereco.UF = Texto(&no, "infoatividadeeventoufregiaoestado");
  ev.Endereco.Endereco = Texto(&no, "infoatividadeeventologradouro");
  ev.Endereco.Numero = Texto(&no, "infoatividadeeventonumero");
  ev.Endereco.Complemento = Texto(&no, "infoatividadeeventocomplemento");
  ev.Endereco.Bairro = Texto(&no, "infoatividadeeventobairro");
  ce.mdPrestacao = static_cast<TmdPrestacao>(InteiroWF(Texto(&no, "infocomextmodoprest")));
  ce.vincPrest = static_cast<TvincPrest>(InteiroWF(Texto(&no, "infocomextvinculo")));
  ce.tpMoeda = InteiroWF(Texto(&no, "infocomextmoeda_codigo"));
  ce.vServMoeda = Decimal(&no, "infocomextvlrmoeda");
  ce.mecAFComexP = static_cast<TmecAFComexP>(InteiroWF(Texto(&no, "infocomextmecprest")));
  ce.mecAFComexT = static_cast<TmecAFComexT>(InteiroWF(Texto(&no, "infocomextmectomador")));
  ce.movTempBens = static_cast<TMovTempBens>(InteiroWF(Texto(&no, "vincopemovtempbens")));
  ce.nDI = Texto(&no, "didsidadri");
  ce.nRE = Texto(&no, "reaverb");
  ce.mdic = InteiroWF(Texto(&no, "compartdpsmdic"));
  n.Servico.CodigoMunicipio = Texto(&no, "loc");
  n.Servico.ItemListaServico = Texto(&no, "iteser1");
  n.Servico.xItemListaServico = ObterDescricaoServico(n.Servico.ItemListaServico);
  v.IssRetido = Texto(&no, "impret") == "SIM" ? stRetencao : stNormal;
  v.ValorServicos = Decimal(&no, "val");
  v.ValorIss = Decimal(&no, "iss");
  v.ValorIssRetido = Decimal(&no, "issret");
  v.ValorLiquidoNfse = Decimal(&no, "liqpag");
  v.DescontoIncondicionado = Decimal(&no, "desci");
  v.DescontoCondicionado = Decimal(&no, "desco");
  v.AliquotaPis = Decimal(&no, "apis");
  v.ValorPis = Decimal(&no, "pis");
  v.AliquotaCofins = Decimal(&no, "acofins");
  v.ValorCofins = Decimal(&no, "cofins");
  v.ValorInss = Decimal(&no, "inss");
  v.Aliquota = Decimal(&no, "alqser1");
  v.totalAproxTrib =
      Decimal(&no, "impfederal") + Decimal(&no, "impestadual") + Decimal(&no, "impmunicipal");
  n.OptanteSimplesNacional = rtl::UpperCase(Texto(&no, "ssusr")) == "SIM" ? snSim : snNao;
  v.AliquotaDeducoes = Decimal(&no, "per2");
  n.Servico.xPais = Texto(&no, "paisloc");
  t.Endereco.xPais = Texto(&no, "pais");
  if (const std::string epr = Texto(&no, "epr"); !epr.empty()) t.Endereco.UF = epr;
  for (int k = 1;; ++k) {
    const std::string s = std::to_string(k);
    const std::string codigo = Texto(&no, ("item" + s).c_str());
    if (codigo.empty()) break;
    TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
    i.ItemListaServico = codigo;
    i.Aliquota = Decimal(&no, ("aliq" + s).c_str());
    i.ValorUnitario = Decimal(&no, ("val" + s).c_str());
    if (k == 1) i.Descricao = ComQuebras(Texto(&no, "txt"));
  }
  return true;
}

// ---- Clients -------------------------------------------------------------------------------

TRUViNFSeXWebserviceWebFisco::TRUViNFSeXWebserviceWebFisco(TRUViNFSeX& owner, TMetodo metodo,
                                                           const std::string& url,
                                                           std::string acaoBase)
    : TRUViNFSeXWebserviceSoap11(owner, metodo, url, "POST", "text/xml"),
      acaoBase_(std::move(acaoBase)) {}

std::string TRUViNFSeXWebserviceWebFisco::ObterURLAcaoSoap() { return acaoBase_; }

TRUViNFSeXWebservicePriMax::TRUViNFSeXWebservicePriMax(TRUViNFSeX& owner, TMetodo metodo,
                                                       const std::string& url,
                                                       std::string acaoBase,
                                                       std::string basePropria)
    : TRUViNFSeXWebserviceWebFisco(owner, metodo, url, std::move(acaoBase)),
      basePropria_(std::move(basePropria)) {}

std::string TRUViNFSeXWebservicePriMax::ObterURLAcaoSoap() {
  const std::string ini = TRUViNFSeXWebserviceWebFisco::ObterURLAcaoSoap();
  return ini.empty() ? basePropria_ : ini;
}

std::string TRUViNFSeXWebserviceSam::ObterURLAcaoSoap() { return BasePropria(); }

std::string TRUViNFSeXWebserviceWebFisco::ObterAcaoEnvio() {
  return Owner().Configuracoes().WebServices().AmbienteCodigo() == 1
             ? "wsnfeenvia.php/EnvNfe"
             : "wsnfe_teste_homologacao.php/EnvNfe";
}

std::string TRUViNFSeXWebserviceWebFisco::Chamar(const std::string& acao,
                                                 const std::string& aMSG) {
  SetMsgOrig(aMSG);
  return Executar(ObterURLAcaoSoap() + acao, aMSG, {"return", "item"},
                  {"xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"",
                   "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""});
}

std::string TRUViNFSeXWebserviceWebFisco::GerarNFSe(const std::string&, const std::string& aMSG) {
  return Chamar(ObterAcaoEnvio(), aMSG);
}

std::string TRUViNFSeXWebserviceWebFisco::ConsultarNFSe(const std::string&,
                                                        const std::string& aMSG) {
  return Chamar("wsnfeconsultaxml.php/ConsultaNfe", aMSG);
}

std::string TRUViNFSeXWebserviceWebFisco::ConsultarNFSePorRps(const std::string&,
                                                              const std::string& aMSG) {
  return Chamar("wsnfeconsultaxml.php/ConsultaNfe", aMSG);
}

std::string TRUViNFSeXWebserviceWebFisco::Cancelar(const std::string&, const std::string& aMSG) {
  return Chamar("wsnfecancela.php/CancelaNfe", aMSG);
}

// ---- Providers -----------------------------------------------------------------------------

void TRUViNFSeProviderWebFisco::DefinirConfiguracao() {
  TRUViNFSeProviderProprio::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.Identificador.clear();
  g.ModoEnvio = meUnitario;
  g.UseCertificateHTTP = false;
  g.DetalharServico = true;
  g.Autenticacao.RequerLogin = true;
  g.ServicosDisponibilizados.EnviarUnitario = true;
  g.ServicosDisponibilizados.ConsultarNfse = true;
  g.ServicosDisponibilizados.ConsultarRps = true;
  g.ServicosDisponibilizados.CancelarNfse = true;
  g.Particularidades.PermiteMaisDeUmServico = true;
  g.ElementosSecretos = {"pass"};
  DefinirTodosNameSpaces("");
  ConfigSchemas().Validar = false;
}

void TRUViNFSeProviderWebFisco101::DefinirConfiguracao() {
  TRUViNFSeProviderWebFisco::DefinirConfiguracao();
  ConfigGeral().Particularidades.PermiteMaisDeUmServico = false;
  ConfigGeral().Particularidades.AtendeReformaTributaria = true;
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderWebFisco::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  const bool producao = Owner().Configuracoes().WebServices().AmbienteCodigo() == 1;
  const std::string acaoBase = producao ? ConfigWebServices().Producao.SoapAction
                                        : ConfigWebServices().Homologacao.SoapAction;
  // The vendors' hosts are the installer's: nothing is sent to a guessed address.
  if (acaoBase.empty())
    throw ERUViNFSeException(std::string("Não informado o ") +
                             (producao ? "ProSoapAction" : "HomSoapAction") +
                             " (endereço base das ações SOAP) do provedor " +
                             Owner().Configuracoes().Geral().xProvedor() +
                             " no arquivo de serviços.");
  return NovoCliente(metodo, url, acaoBase);
}

#define QV_WEBFISCO_FABRICAS(Provedor, Escritor, Leitor, Cliente)                          \
  std::unique_ptr<TNFSeWClass> Provedor::CriarGravadorXml(TNFSe&) {                       \
    return TNFSeWClass::Criar<Escritor>(*this);                                           \
  }                                                                                       \
  std::unique_ptr<TNFSeRClass> Provedor::CriarLeitorXml(TNFSe&) {                         \
    return TNFSeRClass::Criar<Leitor>(*this);                                             \
  }                                                                                       \
  std::unique_ptr<TRUViNFSeXWebservice> Provedor::NovoCliente(                            \
      TMetodo metodo, const std::string& url, const std::string& acaoBase) {              \
    return std::make_unique<Cliente>(Owner(), metodo, url, acaoBase);                     \
  }

QV_WEBFISCO_FABRICAS(TRUViNFSeProviderWebFisco, TNFSeW_WebFisco, TNFSeR_WebFisco,
                     TRUViNFSeXWebserviceWebFisco)
QV_WEBFISCO_FABRICAS(TRUViNFSeProviderWebFisco101, TNFSeW_WebFisco101, TNFSeR_WebFisco101,
                     TRUViNFSeXWebserviceWebFisco101)
QV_WEBFISCO_FABRICAS(TRUViNFSeProviderFacundo, TNFSeW_Facundo, TNFSeR_Facundo,
                     TRUViNFSeXWebserviceFacundo)
QV_WEBFISCO_FABRICAS(TRUViNFSeProviderFacundo101, TNFSeW_Facundo101, TNFSeR_Facundo101,
                     TRUViNFSeXWebserviceFacundo101)
QV_WEBFISCO_FABRICAS(TRUViNFSeProviderFGMaiss, TNFSeW_FGMaiss, TNFSeR_FGMaiss,
                     TRUViNFSeXWebserviceFGMaiss)
QV_WEBFISCO_FABRICAS(TRUViNFSeProviderFGMaiss101, TNFSeW_FGMaiss101, TNFSeR_FGMaiss101,
                     TRUViNFSeXWebserviceFGMaiss101)
#undef QV_WEBFISCO_FABRICAS

namespace {

// The member's client over the INI's SoapAction of the environment and the member's own base
// (BaseSoapAction of its provider section); `soPropria`: the INI's SoapAction is not read.
// Neither given: nothing is sent, the error naming the keys.
template <class Cliente>
std::unique_ptr<TRUViNFSeXWebservice> ClienteMembroWF(TRUViNFSeX& owner,
                                                      const TConfigWebServices& ws,
                                                      TMetodo metodo, const std::string& url,
                                                      bool soPropria) {
  const bool producao = owner.Configuracoes().WebServices().AmbienteCodigo() == 1;
  const std::string acaoIni =
      soPropria ? std::string() : (producao ? ws.Producao.SoapAction : ws.Homologacao.SoapAction);
  const std::string provedor = owner.Configuracoes().Geral().xProvedor();
  const std::string propria =
      rtl::Trim(owner.Configuracoes().Geral().PIniParams().ReadString(provedor, "BaseSoapAction", ""));
  if (acaoIni.empty() && propria.empty())
    throw ERUViNFSeException(std::string("Não informado o ") +
                             (soPropria ? "" : (producao ? "ProSoapAction ou " : "HomSoapAction ou ")) +
                             "BaseSoapAction (endereço base das ações SOAP) do provedor " +
                             provedor + " no arquivo de serviços.");
  return std::make_unique<Cliente>(owner, metodo, url, acaoIni, propria);
}

}  // namespace

#define QV_WEBFISCO_MEMBRO(Provedor, Escritor, Leitor, Cliente, SoPropria)                 \
  std::unique_ptr<TNFSeWClass> Provedor::CriarGravadorXml(TNFSe&) {                       \
    return TNFSeWClass::Criar<Escritor>(*this);                                           \
  }                                                                                       \
  std::unique_ptr<TNFSeRClass> Provedor::CriarLeitorXml(TNFSe&) {                         \
    return TNFSeRClass::Criar<Leitor>(*this);                                             \
  }                                                                                       \
  std::unique_ptr<TRUViNFSeXWebservice> Provedor::CriarClienteWebService(TMetodo metodo) { \
    return ClienteMembroWF<Cliente>(Owner(), ConfigWebServices(), metodo,                 \
                                    URLObrigatoria(metodo), SoPropria);                   \
  }

QV_WEBFISCO_MEMBRO(TRUViNFSeProviderPriMax, TNFSeW_PriMax, TNFSeR_PriMax,
                   TRUViNFSeXWebservicePriMax, false)
QV_WEBFISCO_MEMBRO(TRUViNFSeProviderPriMax101, TNFSeW_PriMax101, TNFSeR_PriMax101,
                   TRUViNFSeXWebservicePrimax101, false)
QV_WEBFISCO_MEMBRO(TRUViNFSeProviderSam, TNFSeW_Sam, TNFSeR_Sam, TRUViNFSeXWebserviceSam, true)
QV_WEBFISCO_MEMBRO(TRUViNFSeProviderSam101, TNFSeW_Sam101, TNFSeR_Sam101,
                   TRUViNFSeXWebserviceSam101, true)
#undef QV_WEBFISCO_MEMBRO

std::string TRUViNFSeProviderWebFisco::PrepararRpsParaLote(const std::string& xml) { return xml; }

void TRUViNFSeProviderWebFisco::GerarMsgDadosEmitir(TNFSeEmiteResponse& r,
                                                    TNFSeParamsResponse& p) {
  r.ArquivoEnvio = p.Xml;
  // The note keeps its RPS for the journal and the files: never the web-service password.
  TNotasFiscais& notas = Owner().NotasFiscais();
  for (int i = 0; i < notas.Count(); ++i)
    notas.Items(i).XmlRps = OcultarCredenciais(notas.Items(i).XmlRps, ConfigGeral().ElementosSecretos);
}

void TRUViNFSeProviderWebFisco::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  dfe::TRUViXmlDocument doc;
  try {
    if (!CarregarRetornoWF(r, doc)) return;
    const TRUViXmlNode* raiz = doc.Root();
    const TRUViXmlNode* okk = FilhoWebFisco(raiz, "okk");
    r.Situacao = TextoWebFisco(raiz, "okk");
    r.Sucesso = r.Situacao == "OK";
    if (okk == nullptr) {
      // Nothing in the answer says the system took the RPS.
      AdicionarErro(r, "X999", "Resposta sem o elemento okk: o RPS não foi confirmado.");
      r.Sucesso = false;
      return;
    }
    if (!r.Sucesso) LerMensagensRetorno(raiz, r, "okk", "");
  } catch (const rtl::Exception& e) {
    AdicionarErro(r, "X999", std::string("Erro de Conexão: ") + e.what());
  }
}

bool TRUViNFSeProviderWebFisco::ConferirCredenciais(TNFSeWebserviceResponse& r) {
  const TGeralConfNFSe& g = Owner().Configuracoes().Geral();
  const TEmitenteConfNFSe& e = g.Emitente();
  if (e.CNPJ.empty()) AdicionarErro(r, "X130", "Emitente.CNPJ não informado.");
  else if (e.WSUser.empty()) AdicionarErro(r, "X119", "Emitente.WSUser não informado.");
  else if (e.WSSenha.empty()) AdicionarErro(r, "X120", "Emitente.WSSenha não informada.");
  else if (g.CNPJPrefeitura().empty())
    AdicionarErro(r, "X133", "Geral.CNPJPrefeitura não informado.");
  return r.Erros.Count() == 0;
}

std::string TRUViNFSeProviderWebFisco::MontarPedido(const std::string& raiz,
                                                    const std::string& ctr,
                                                    const std::string& tipo,
                                                    const std::string* obs) {
  const TGeralConfNFSe& g = Owner().Configuracoes().Geral();
  const TEmitenteConfNFSe& e = g.Emitente();
  std::string s = "<" + raiz + ">";
  const auto campo = [&](const char* tag, const std::string& valor) {
    s += std::string("<") + tag + kAtributoStringWF + ">" + EscaparValorXml(valor) + "</" + tag +
         ">";
  };
  campo("usuario", rtl::Trim(e.WSUser));
  campo("pass", rtl::Trim(e.WSSenha));
  campo("prf", g.CNPJPrefeitura());
  campo("usr", rtl::Trim(e.CNPJ));
  campo("ctr", ctr);
  campo("tipo", tipo);
  if (obs != nullptr) campo("obs", *obs);
  return s + "</" + raiz + ">";
}

void TRUViNFSeProviderWebFisco::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  if (r.NumeroRps.empty()) return AdicionarErro(r, "X102", "Número do RPS/DPS não informado.");
  if (!ConferirCredenciais(r)) return;
  r.ArquivoEnvio = MontarPedido("ConsultaNfe", r.NumeroRps, "2", nullptr);
}

void TRUViNFSeProviderWebFisco::PrepararConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) {
  r.Metodo = tmConsultarNFSe;
  const std::string& numero = r.InfConsultaNFSe.NumeroIniNFSe;
  if (numero.empty()) return AdicionarErro(r, "X108", "Número da NFSe não informado.");
  if (!ConferirCredenciais(r)) return;
  r.ArquivoEnvio = MontarPedido("ConsultaNfe", numero, "1", nullptr);
}

void TRUViNFSeProviderWebFisco::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const TInfCancelamento& c = r.InfCancelamento;
  if (c.NumeroNFSe.empty() && c.NumeroRps == 0)
    return AdicionarErro(r, "X134", "Número da NFSe ou RPS não informado.");
  if (c.MotCancelamento.empty())
    return AdicionarErro(r, "X110", "Motivo do Cancelamento não informado.");
  if (!ConferirCredenciais(r)) return;
  const bool porRps = c.NumeroRps != 0;
  r.ArquivoEnvio = MontarPedido("CancelaNfe", porRps ? std::to_string(c.NumeroRps) : c.NumeroNFSe,
                                porRps ? "2" : "1", &c.MotCancelamento);
}

void TRUViNFSeProviderWebFisco::TratarRetornoConsulta(TNFSeWebserviceResponse& r,
                                                      std::string& numeroRps,
                                                      std::string& codigo) {
  dfe::TRUViXmlDocument doc;
  try {
    if (!CarregarRetornoWF(r, doc)) return;
    const TRUViXmlNode* raiz = doc.Root();
    if (FilhoWebFisco(raiz, "okk") == nullptr)
      return AdicionarErro(r, "X999", "Resposta sem o elemento okk: a consulta não foi confirmada.");
    r.Situacao = TextoWebFisco(raiz, "okk");
    numeroRps = TextoWebFisco(raiz, "nfenumerorps");
    r.NumeroNota = TextoWebFisco(raiz, "nfenumero");
    const std::string data = TextoWebFisco(raiz, "nfedata");
    if (!data.empty())
      r.Data = LerDataWF(TrocarWF(data, "-", "/") + "T" + TextoWebFisco(raiz, "nfehora"));
    codigo = TextoWebFisco(raiz, "nfeautenticacao");
    r.Link = TrocarWF(TextoWebFisco(raiz, "nfelink"), "&amp;", "&");
    if (rtl::UpperCase(TextoWebFisco(raiz, "nfestatus")) == "SIM") r.DescSituacao = "NFSe Cancelada";
    r.Sucesso = r.Situacao == "OK";
    if (!r.Sucesso) LerMensagensRetorno(raiz, r, "okk", "");
    TNotasFiscais& notas = Owner().NotasFiscais();
    TNotaFiscal* nota = numeroRps.empty() ? nullptr : notas.FindByRps(numeroRps);
    // The answer's NFS-e number names a note already issued, not an RPS.
    if (nota == nullptr && !r.NumeroNota.empty()) nota = notas.FindByNFSe(r.NumeroNota);
    SalvarArquivoNFSe(CarregarNFSeRetornada(nota, raiz->OuterXml()));
  } catch (const rtl::Exception& e) {
    AdicionarErro(r, "X999", std::string("Erro de Conexão: ") + e.what());
  }
}

void TRUViNFSeProviderWebFisco::TratarRetornoConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& r) {
  TratarRetornoConsulta(r, r.NumeroRps, r.CodigoVerificacao);
}

void TRUViNFSeProviderWebFisco::TratarRetornoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) {
  TratarRetornoConsulta(r, r.NumeroRps, r.CodigoVerificacao);
}

void TRUViNFSeProviderWebFisco::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  dfe::TRUViXmlDocument doc;
  try {
    if (!CarregarRetornoWF(r, doc)) return;
    const TRUViXmlNode* raiz = doc.Root();
    TRetCancelamento& ret = r.RetCancelamento;
    ret.MsgCanc = TextoWebFisco(raiz, "okk");
    ret.Link = TrocarWF(ret.MsgCanc, "&amp;", "&");
    const bool link = ret.Link.rfind("https", 0) == 0 || ret.Link.rfind("http:", 0) == 0 ||
                      ret.Link.rfind("www.", 0) == 0;
    r.Sucesso = link;
    ret.Sucesso = link ? "SIM" : "NÃO";
    if (link) return;
    ret.Link.clear();
    if (FilhoWebFisco(raiz, "okk") == nullptr)
      return AdicionarErro(r, "X999",
                           "Resposta sem o elemento okk: o cancelamento não foi confirmado.");
    LerMensagensRetorno(raiz, r, "okk", "");
  } catch (const rtl::Exception& e) {
    AdicionarErro(r, "X999", std::string("Erro de Conexão: ") + e.what());
  }
}

void TRUViNFSeProviderWebFisco::LerMensagensRetorno(const TRUViXmlNode* raiz,
                                                    TNFSeWebserviceResponse& r,
                                                    const std::string& elementoLista,
                                                    const std::string& elementoMensagem) {
  if (raiz == nullptr) return;
  const TRUViXmlNode* lista =
      elementoMensagem.empty() ? raiz : FilhoWebFisco(raiz, elementoMensagem.c_str());
  if (lista == nullptr) lista = raiz;
  for (const TRUViXmlNode* m : lista->Childrens().FindAllAnyNs(elementoLista)) {
    TNFSeEventoCollectionItem& e = r.Erros.New();
    e.Codigo = TextoWebFisco(m, "Codigo");
    e.Descricao = TextoWebFisco(m, "Descricao");
    if (e.Descricao.empty()) e.Descricao = rtl::Trim(m->Content());
  }
}

}  // namespace nfse
