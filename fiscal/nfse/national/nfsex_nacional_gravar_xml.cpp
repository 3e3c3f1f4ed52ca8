#include "fiscal/nfse/national/nfsex_nacional_gravar_xml.h"

#include <cstdio>
#include <functional>

#include "fiscal/core/dfe_util.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex_parametros.h"
#include "fiscal/nfse/provider/nfsex_interface.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"

namespace nfse {

using dfe::tcDat;
using dfe::tcDe2;
using dfe::tcInt;
using dfe::tcStr;

namespace {

// Trimmed, then zeros on the left up to `largura`; a longer value keeps its first characters.
std::string Preencher(const std::string& valor, std::size_t largura) {
  std::string t = rtl::Trim(valor);
  if (t.size() >= largura) return t.substr(0, largura);
  return std::string(largura - t.size(), '0') + t;
}

int InteiroNacionalGravarXml(const std::string& texto, int def = 0) { return rtl::StrToIntDef(rtl::Trim(texto), def); }

std::string Numerico(int64_t v, int largura) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*lld", largura, static_cast<long long>(v));
  return buf;
}

}  // namespace

// ---- Identifiers ----------------------------------------------------------------------------

std::string TNFSeW_PadraoNacional::MontarIdDPS(int municipio, const std::string& documento,
                                               const std::string& serie,
                                               const std::string& numero) {
  const std::string digitos = rtl::OnlyNumber(documento);
  return "DPS" + Preencher(std::to_string(municipio), 7) + (digitos.size() == 11 ? "1" : "2") +
         Preencher(digitos, 14) + Preencher(serie, 5) + Preencher(numero, 15);
}

int TNFSeW_PadraoNacional::DigitoModulo11(const std::string& digitos) {
  int soma = 0;
  int peso = 2;
  for (auto it = digitos.rbegin(); it != digitos.rend(); ++it) {
    if (*it < '0' || *it > '9') continue;
    soma += (*it - '0') * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  const int resto = soma % 11;
  return resto < 2 ? 0 : 11 - resto;
}

int TNFSeW_PadraoNacional::MunicipioEmissao() const {
  const TNFSe& n = NFSe();
  if (const int c = InteiroNacionalGravarXml(n.cLocEmi); c > 0) return c;
  switch (n.tpEmit) {
    case teTomador: return InteiroNacionalGravarXml(n.Tomador.Endereco.CodigoMunicipio);
    case teIntermediario: return InteiroNacionalGravarXml(n.Intermediario.Endereco.CodigoMunicipio);
    default: return InteiroNacionalGravarXml(n.Prestador.Endereco.CodigoMunicipio);
  }
}

std::string TNFSeW_PadraoNacional::DataHoraComFuso(rtl::TDateTime data) const {
  return rtl::FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss", data) +
         dfe::FusoHorarioDaUF(TimeZoneConf, NFSe().Prestador.Endereco.UF, data);
}

std::string TNFSeW_PadraoNacional::NameSpaceDPS() {
  return Provider().GetConfigMsgDados().LoteRps.xmlns;
}

void TNFSeW_PadraoNacional::DefinirAtributosInfDPS(dfe::TRUViXmlNode& infDPS) {
  const std::string& identificador = Provider().GetConfigGeral().Identificador;
  if (!identificador.empty()) infDPS.SetAttribute(identificador, NFSe().InfID.ID);
}

bool TNFSeW_PadraoNacional::TemIBSCBS() const {
  const TIBSCBSDPS& i = NFSe().IBSCBS;
  return !i.dest.xNome.empty() || !i.imovel.cCIB.empty() || !i.imovel.ender.CEP.empty() ||
         !i.imovel.ender.endExt.cEndPost.empty() || i.valores.trib.gIBSCBS.CST != dfe::cstNenhum;
}

// ---- Document -------------------------------------------------------------------------------

bool TNFSeW_PadraoNacional::GerarXml() {
  DefinirOpcoes();
  CarregarTabServicos();
  ListaDeAlertas().Clear();
  Document().Clear();
  versao_ = VersaoNFSeToStr(VersaoNFSe);
  TNFSe& n = NFSe();
  const std::string documento =
      CNPJEmitente.empty() ? n.Prestador.IdentificacaoPrestador.CpfCnpj : CNPJEmitente;
  n.InfID.ID = MontarIdDPS(CodMunEmit, documento, n.IdentificacaoRps.Serie,
                           n.IdentificacaoRps.Numero);
  TNoXml raiz = CriarElemento("DPS");
  raiz->SetAttribute("versao", versao_);
  const std::string ns = NameSpaceDPS();
  if (!ns.empty()) raiz->SetNamespace(ns, PrefixoPadrao());
  Document().SetRoot(std::move(raiz));
  if (FormatoDiscriminacao != fdNenhum) GerarDiscriminacao();
  Anexar(*Document().Root(), GerarInfDPS());
  return true;
}

TNoXml TNFSeW_PadraoNacional::GerarGrupoDPS() {
  TNFSe& n = NFSe();
  const int municipio = CodMunEmit != 0 ? CodMunEmit : MunicipioEmissao();
  const std::string documento = rtl::Trim(CNPJEmitente).empty()
                                    ? rtl::Trim(n.Prestador.IdentificacaoPrestador.CpfCnpj)
                                    : rtl::Trim(CNPJEmitente);
  n.InfID.ID =
      MontarIdDPS(municipio, documento, n.IdentificacaoRps.Serie, n.IdentificacaoRps.Numero);
  if (IDDPSVazio) n.InfID.ID.clear();
  TNoXml e = CriarElemento("DPS");
  e->SetAttribute("versao", versao_);
  const std::string& ns = Provider().GetConfigMsgDados().LoteRps.xmlns;
  if (!ns.empty()) e->SetNamespace(ns, PrefixoPadrao());
  Anexar(*e, GerarInfDPS());
  return e;
}

TNoXml TNFSeW_PadraoNacional::GerarInfDPS() {
  TNFSe& n = NFSe();
  TNoXml e = CriarElemento("infDPS");
  DefinirAtributosInfDPS(*e);
  auto nivel = AbrirNivel("<infDPS>");

  Campo(*e, tcStr, "#1", "tpAmb", 1, 1, 1, Ambiente == dfe::taProducao ? "1" : "2");
  const rtl::TDateTime emissao =
      n.DataEmissaoRps != 0 && !DhEmiSoDataEmissao ? n.DataEmissaoRps : n.DataEmissao;
  Campo(*e, tcStr, "#1", "dhEmi", 25, 25, 1, DataHoraComFuso(emissao), "Data de emissão");
  Campo(*e, tcStr, "#1", "verAplic", 1, 20, 1, n.verAplic);
  Campo(*e, tcInt, "#1", "serie", MinSerie < 0 ? TamMinimo : MinSerie, 5, 1,
        InteiroNacionalGravarXml(n.IdentificacaoRps.Serie));
  Campo(*e, tcStr, "#1", "nDPS", 1, MaxNDPS, 1, n.IdentificacaoRps.Numero);
  Campo(*e, tcDat, "#1", "dCompet", 10, 10, 1, n.Competencia);
  Campo(*e, tcStr, "#1", "tpEmit", 1, 1, 1, tpEmitToStr(n.tpEmit));
  Campo(*e, tcStr, "#1", "cMotivoEmisTI", 1, 1, 0, cMotivoEmisTIToStr(n.cMotivoEmisTI));
  if (CLocEmiComoTexto) {
    std::string local = n.cLocEmi;
    if (local.empty())
      local = n.tpEmit == teTomador         ? n.Tomador.Endereco.CodigoMunicipio
              : n.tpEmit == teIntermediario ? n.Intermediario.Endereco.CodigoMunicipio
                                            : n.Prestador.Endereco.CodigoMunicipio;
    Campo(*e, tcStr, "#1", "cLocEmi", 7, 7, 1, local);
  } else {
    Campo(*e, tcInt, "#1", "cLocEmi", 7, 7, 1, MunicipioEmissao());
  }
  if (!n.subst.chSubstda.empty()) Anexar(*e, GerarSubstituicao());
  Anexar(*e, GerarPrestador());
  if (!n.Tomador.RazaoSocial.empty()) Anexar(*e, GerarTomador());
  if (!n.Intermediario.RazaoSocial.empty()) Anexar(*e, GerarIntermediario());
  Anexar(*e, GerarServico());
  Anexar(*e, GerarValores());
  if (TemIBSCBS()) Anexar(*e, GerarIBSCBS(n.IBSCBS));
  return e;
}

TNoXml TNFSeW_PadraoNacional::GerarSubstituicao() {
  const TSubstituicao& s = NFSe().subst;
  TNoXml e = CriarElemento("subst");
  Campo(*e, tcStr, "#1", "chSubstda", 1, 50, 1, s.chSubstda);
  Campo(*e, tcStr, "#1", "cMotivo", 2, 2, 1, cMotivoToStr(s.cMotivo));
  Campo(*e, tcStr, "#1", "xMotivo", 15, 255, 0, s.xMotivo);
  return e;
}

// ---- Parties --------------------------------------------------------------------------------

void TNFSeW_PadraoNacional::GerarIdentificacao(dfe::TRUViXmlNode& pai, const TIdentificacao& id) {
  if (!id.CpfCnpj.empty())
    Anexar(pai, EscreverCampoCNPJCPF("#1", "#1", id.CpfCnpj, 1, true));
  else if (!id.Nif.empty())
    Campo(pai, tcStr, "#1", "NIF", 1, 40, 1, id.Nif);
  else
    Campo(pai, tcStr, "#1", "cNaoNIF", 1, 1, 1, NaoNIFToStr(id.cNaoNIF));
  Campo(pai, tcStr, "#1", "CAEPF", 1, 14, 0, id.CAEPF);
  Campo(pai, tcStr, "#1", "IM", 1, 15, 0, id.InscricaoMunicipal);
}

void TNFSeW_PadraoNacional::GerarLinhasEndereco(dfe::TRUViXmlNode& pai, const TEndereco& e) {
  Campo(pai, tcStr, "#1", "xLgr", 1, 255, 1, e.Endereco);
  Campo(pai, tcStr, "#1", "nro", 1, 60, 1, e.Numero);
  Campo(pai, tcStr, "#1", "xCpl", 1, 156, 0, e.Complemento);
  Campo(pai, tcStr, "#1", "xBairro", 1, 60, 1, e.Bairro);
}

TNoXml TNFSeW_PadraoNacional::GerarEnderecoExteriorPessoa(const TEndereco& e) {
  TNoXml x = CriarElemento("endExt");
  Campo(*x, tcStr, "#1", "cPais", 2, 2, 1, CodigoPaisToSiglaPais(e.CodigoPais));
  Campo(*x, tcStr, "#1", "cEndPost", 1, 11, 1, e.CEP);
  Campo(*x, tcStr, "#1", "xCidade", 1, 60, 1, e.xMunicipio);
  Campo(*x, tcStr, "#1", "xEstProvReg", 1, 60, 1, e.UF);
  return x;
}

TNoXml TNFSeW_PadraoNacional::GerarPrestador() {
  const TNFSe& n = NFSe();
  const TDadosPrestador& p = n.Prestador;
  TNoXml e = CriarElemento("prest");
  GerarIdentificacao(*e, p.IdentificacaoPrestador);
  if (n.tpEmit != tePrestador || NomePrestadorSempre)
    Campo(*e, tcStr, "#1", "xNome", 1, 300, 0, p.RazaoSocial);
  if (n.tpEmit != tePrestador || EnderecoPrestadorSempre) {
    if (!p.Endereco.Endereco.empty()) {
      TNoXml end = CriarElemento("end");
      if (!p.Endereco.CodigoMunicipio.empty()) {
        if (!p.Endereco.CEP.empty()) {
          TNoXml nac = CriarElemento("endNac");
          Campo(*nac, tcStr, "#1", "cMun", 7, 7, 1, p.Endereco.CodigoMunicipio);
          Campo(*nac, tcStr, "#1", "CEP", 8, 8, 1, p.Endereco.CEP);
          Anexar(*end, std::move(nac));
        }
      } else {
        Anexar(*end, GerarEnderecoExteriorPessoa(p.Endereco));
      }
      GerarLinhasEndereco(*end, p.Endereco);
      Anexar(*e, std::move(end));
    }
  }
  Campo(*e, tcStr, "#1", "fone", 6, 20, 0, p.Contato.Telefone);
  Campo(*e, tcStr, "#1", "email", 1, 80, 0, p.Contato.Email);
  TNoXml reg = CriarElemento("regTrib");
  Campo(*reg, tcStr, "#1", "opSimpNac", 1, 1, 1, OptanteSNToStr(n.OptanteSN),
        "Indicador do Optante pelo Simples Nacional");
  if (n.OptanteSN == osnOptanteMEEPP)
    Campo(*reg, tcStr, "#1", "regApTribSN", 1, 1, 1, RegimeApuracaoSNToStr(n.RegimeApuracaoSN));
  Campo(*reg, tcStr, "#1", "regEspTrib", 1, 1, 1,
        Provider().RegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao),
        "Regime Especial de Tributação do ISSQN");
  Anexar(*e, std::move(reg));
  return e;
}

TNoXml TNFSeW_PadraoNacional::GerarEnderecoNacionalTomador() {
  return GerarEnderecoNacional(NFSe().Tomador.Endereco);
}

TNoXml TNFSeW_PadraoNacional::GerarEnderecoNacional(const TEndereco& d) {
  TNoXml e = CriarElemento("endNac");
  Campo(*e, tcStr, "#1", "cMun", 7, 7, 1, d.CodigoMunicipio);
  Campo(*e, tcStr, "#1", "CEP", 8, 8, 1, d.CEP);
  return e;
}

// The schema lets an address be its lines alone (neither endNac nor endExt): a street read
// without a municipality or a country is written back so.
TNoXml TNFSeW_PadraoNacional::GerarEnderecoPessoa(const TEndereco& d,
                                                  const std::function<TNoXml()>& nacional) {
  if (d.CodigoMunicipio.empty() && d.CodigoPais == 0 && d.Endereco.empty()) return nullptr;
  TNoXml end = CriarElemento("end");
  if (!d.CodigoMunicipio.empty())
    Anexar(*end, nacional());
  else if (d.CodigoPais != 0)
    Anexar(*end, GerarEnderecoExteriorPessoa(d));
  GerarLinhasEndereco(*end, d);
  return end;
}

TNoXml TNFSeW_PadraoNacional::GerarTomador() {
  const TDadosTomador& t = NFSe().Tomador;
  TNoXml e = CriarElemento("toma");
  GerarIdentificacao(*e, t.IdentificacaoTomador);
  Campo(*e, tcStr, "#1", "xNome", 1, 300, 1, t.RazaoSocial);
  Anexar(*e, GerarEnderecoPessoa(t.Endereco, [this] { return GerarEnderecoNacionalTomador(); }));
  Campo(*e, tcStr, "#1", "fone", 6, 20, 0, t.Contato.Telefone);
  Campo(*e, tcStr, "#1", "email", 1, 80, 0, t.Contato.Email);
  return e;
}

TNoXml TNFSeW_PadraoNacional::GerarIntermediario() {
  const TDadosIntermediario& t = NFSe().Intermediario;
  TNoXml e = CriarElemento("interm");
  GerarIdentificacao(*e, t.Identificacao);
  Campo(*e, tcStr, "#1", "xNome", 1, 300, 1, t.RazaoSocial);
  Anexar(*e, GerarEnderecoPessoa(t.Endereco, [&] { return GerarEnderecoNacional(t.Endereco); }));
  Campo(*e, tcStr, "#1", "fone", 6, 20, 0, t.Contato.Telefone);
  Campo(*e, tcStr, "#1", "email", 1, 80, 0, t.Contato.Email);
  return e;
}

// ---- Service --------------------------------------------------------------------------------

TNoXml TNFSeW_PadraoNacional::GerarLocalPrestacao() {
  const TDadosServico& s = NFSe().Servico;
  TNoXml loc = CriarElemento("locPrest");
  if (!s.CodigoMunicipio.empty())
    Campo(*loc, tcStr, "#1", "cLocPrestacao", 7, 7, 1, s.CodigoMunicipio);
  else
    Campo(*loc, tcStr, "#1", "cPaisPrestacao", 2, 2, 1, CodigoPaisToSiglaPais(s.CodigoPais));
  return loc;
}

TNoXml TNFSeW_PadraoNacional::GerarServico() {
  const TNFSe& n = NFSe();
  const TDadosServico& s = n.Servico;
  TNoXml e = CriarElemento("serv");
  Anexar(*e, GerarLocalPrestacao());
  Anexar(*e, GerarCodigoServico());

  const TComExterior& c = s.comExt;
  if (c.tpMoeda >= 1) {
    TNoXml x = CriarElemento("comExt");
    Campo(*x, tcStr, "#1", "mdPrestacao", 1, 1, 1, mdPrestacaoToStr(c.mdPrestacao));
    Campo(*x, tcStr, "#1", "vincPrest", 1, 1, 1, vincPrestToStr(c.vincPrest));
    Campo(*x, tcInt, "#1", "tpMoeda", 3, 3, 1, c.tpMoeda);
    Campo(*x, tcDe2, "#1", "vServMoeda", 1, 15, 1, c.vServMoeda);
    Campo(*x, tcStr, "#1", "mecAFComexP", 2, 2, 1, mecAFComexPToStr(c.mecAFComexP));
    Campo(*x, tcStr, "#1", "mecAFComexT", 2, 2, 1, mecAFComexTToStr(c.mecAFComexT));
    Campo(*x, tcStr, "#1", "movTempBens", 1, 1, 1, MovTempBensToStr(c.movTempBens));
    Campo(*x, tcStr, "#1", "nDI", 1, 12, 0, c.nDI);
    Campo(*x, tcStr, "#1", "nRE", 1, 12, 0, c.nRE);
    Campo(*x, tcInt, "#1", "mdic", 1, 1, 1, c.mdic);
    Anexar(*e, std::move(x));
  }
  if (VersaoNFSe == ve100 && !s.Locacao.extensao.empty()) {
    TNoXml l = CriarElemento("lsadppu");
    Campo(*l, tcStr, "#1", "categ", 1, 1, 1, categToStr(s.Locacao.categ));
    Campo(*l, tcStr, "#1", "objeto", 1, 1, 1, objetoToStr(s.Locacao.objeto));
    Campo(*l, tcStr, "#1", "extensao", 1, 5, 1, s.Locacao.extensao);
    Campo(*l, tcInt, "#1", "nPostes", 1, 6, 1, s.Locacao.nPostes);
    Anexar(*e, std::move(l));
  }
  const TDadosConstrucaoCivil& cc = n.ConstrucaoCivil;
  if (!cc.CodigoObra.empty() || cc.Cib > 0 || !cc.Endereco.CEP.empty()) Anexar(*e, GerarObra());
  if (!s.Evento.xNome.empty()) Anexar(*e, GerarAtividadeEvento());
  // Layout 1.00 has the road-toll group; 1.01 dropped it.
  const TExplRod& r = s.ExplRod;
  if (VersaoNFSe == ve100 && (!r.placa.empty() || !r.codContrato.empty() || !r.codAcessoPed.empty())) {
    TNoXml x = CriarElemento("explRod");
    Campo(*x, tcStr, "#1", "categVeic", 2, 2, 1, categVeicToStr(r.categVeic));
    Campo(*x, tcInt, "#1", "nEixos", 1, 2, 1, r.nEixos);
    Campo(*x, tcStr, "#1", "rodagem", 1, 1, 1, rodagemToStr(r.rodagem));
    Campo(*x, tcStr, "#1", "sentido", 1, 3, 1, r.sentido);
    Campo(*x, tcStr, "#1", "placa", 7, 7, 1, r.placa);
    Campo(*x, tcStr, "#1", "codAcessoPed", 10, 10, 1, r.codAcessoPed);
    Campo(*x, tcStr, "#1", "codContrato", 4, 4, 1, r.codContrato);
    Anexar(*e, std::move(x));
  }

  const TinfoCompl& i = s.infoCompl;
  if (!i.idDocTec.empty() || !i.docRef.empty() || !i.xPed.empty() || !i.xInfComp.empty() ||
      i.gItemPed.Count() > 0) {
    TNoXml x = CriarElemento("infoCompl");
    Campo(*x, tcStr, "#1", "idDocTec", 1, 40, 0, i.idDocTec);
    Campo(*x, tcStr, "#1", "docRef", 1, 255, 0, i.docRef);
    Campo(*x, tcStr, "#1", "xPed", 1, 60, 0, i.xPed);
    if (i.gItemPed.Count() > 0) {
      TNoXml g = CriarElemento("gItemPed");
      for (int k = 0; k < i.gItemPed.Count(); ++k)
        Campo(*g, tcStr, "#1", "xItemPed", 1, 60, 1, i.gItemPed.Items(k).xItemPed);
      if (i.gItemPed.Count() > 99)
        RegistrarAlerta("#1", "xItemPed", "",
                        "Número de ocorrências maior que o máximo permitido - Máximo 99");
      Anexar(*x, std::move(g));
    }
    Campo(*x, tcStr, "#1", "xInfComp", 1, 2000, 0, i.xInfComp);
    Anexar(*e, std::move(x));
  }
  return e;
}

TNoXml TNFSeW_PadraoNacional::GerarCodigoServico() {
  const TDadosServico& s = NFSe().Servico;
  TNoXml e = CriarElemento("cServ");
  Campo(*e, tcStr, "#1", "cTribNac", 6, 6, 1, s.ItemListaServico);
  Campo(*e, tcStr, "#1", "cTribMun", 3, 3, 0, s.CodigoTributacaoMunicipio);
  const std::string descricao =
      rtl::StringReplace(s.Discriminacao, Opcoes().QuebraLinha,
                         Provider().GetConfigGeral().QuebradeLinha, rtl::rfReplaceAll);
  CampoMultilinha(*e, "xDescServ", 1, descricao);
  Campo(*e, tcStr, "#1", "cNBS", 9, 9, 0, s.CodigoNBS);
  Campo(*e, tcStr, "#1", "cIntContrib", 1, 20, 0, s.CodigoInterContr);
  return e;
}

TNoXml TNFSeW_PadraoNacional::GerarObra() {
  const TDadosConstrucaoCivil& cc = NFSe().ConstrucaoCivil;
  TNoXml e = CriarElemento("obra");
  Campo(*e, tcStr, "#1", "inscImobFisc", 1, 30, 0, cc.inscImobFisc);
  if (!cc.CodigoObra.empty()) {
    Campo(*e, tcStr, "#1", "cObra", 1, 30, 1, cc.CodigoObra);
  } else if (cc.Cib < 1) {
    TNoXml end = CriarElemento("end");
    if (cc.Endereco.CodigoPais != 0 && cc.Endereco.CodigoPais != 1058)
      Anexar(*end, GerarEnderecoExteriorObra());
    else
      Campo(*end, tcStr, "#1", "CEP", 8, 8, 1, cc.Endereco.CEP);
    GerarLinhasEndereco(*end, cc.Endereco);
    Anexar(*e, std::move(end));
  } else {
    Campo(*e, tcStr, "#1", "cCIB", 1, 8, 1, Numerico(cc.Cib, 8));
  }
  return e;
}

TNoXml TNFSeW_PadraoNacional::GerarEnderecoExteriorObra() {
  const TEndereco& d = NFSe().ConstrucaoCivil.Endereco;
  TNoXml e = CriarElemento("endExt");
  Campo(*e, tcStr, "#1", "cEndPost", 1, 11, 1, d.CEP);
  Campo(*e, tcStr, "#1", "xCidade", 1, 60, 1, d.xMunicipio);
  Campo(*e, tcStr, "#1", "xEstProvReg", 1, 60, 1, d.UF);
  return e;
}

TNoXml TNFSeW_PadraoNacional::GerarAtividadeEvento() {
  const TEvento& v = NFSe().Servico.Evento;
  TNoXml e = CriarElemento("atvEvento");
  Campo(*e, tcStr, "#1", "xNome", 1, 255, 1, v.xNome);
  Campo(*e, tcDat, "#1", "dtIni", 10, 10, 1, v.dtIni);
  Campo(*e, tcDat, "#1", "dtFim", 10, 10, 1, v.dtFim);
  if (!v.idAtvEvt.empty())
    Campo(*e, tcStr, "#1", "idAtvEvt", 1, 30, 1, v.idAtvEvt);
  else
    Anexar(*e, GerarEnderecoEvento());
  return e;
}

TNoXml TNFSeW_PadraoNacional::GerarEnderecoEvento() {
  const TEndereco& d = NFSe().Servico.Evento.Endereco;
  TNoXml e = CriarElemento("end");
  if (!d.UF.empty())
    Anexar(*e, GerarEnderecoExteriorEvento());
  else
    Campo(*e, tcStr, "#1", "CEP", 8, 8, 1, d.CEP);
  GerarLinhasEndereco(*e, d);
  return e;
}

TNoXml TNFSeW_PadraoNacional::GerarEnderecoExteriorEvento() {
  const TEndereco& d = NFSe().Servico.Evento.Endereco;
  TNoXml e = CriarElemento("endExt");
  Campo(*e, tcStr, "#1", "cEndPost", 1, 11, 1, d.CEP);
  Campo(*e, tcStr, "#1", "xCidade", 1, 60, 1, d.xMunicipio);
  Campo(*e, tcStr, "#1", "xEstProvReg", 1, 60, 1, d.UF);
  return e;
}

// ---- Values ---------------------------------------------------------------------------------

TNoXml TNFSeW_PadraoNacional::GerarValores() {
  const TNFSe& n = NFSe();
  const TValores& v = n.Servico.Valores;
  TNoXml e = CriarElemento("valores");
  TNoXml serv = CriarElemento("vServPrest");
  Campo(*serv, tcDe2, "#1", "vReceb", 1, 15, 0, v.ValorRecebido);
  Campo(*serv, tcDe2, "#1", "vServ", 1, 15, 1, v.ValorServicos);
  Anexar(*e, std::move(serv));
  if (v.DescontoIncondicionado > 0 || v.DescontoCondicionado > 0) {
    TNoXml d = CriarElemento("vDescCondIncond");
    Campo(*d, tcDe2, "#1", "vDescIncond", 1, 15, 0, v.DescontoIncondicionado);
    Campo(*d, tcDe2, "#1", "vDescCond", 1, 15, 0, v.DescontoCondicionado);
    Anexar(*e, std::move(d));
  }
  if (v.AliquotaDeducoes > 0 || v.ValorDeducoes > 0 || v.DocDeducao.Count() > 0) {
    TNoXml d = CriarElemento("vDedRed");
    if (v.AliquotaDeducoes > 0)
      Campo(*d, tcDe2, "#1", "pDR", 1, 5, 1, v.AliquotaDeducoes);
    else if (v.ValorDeducoes > 0)
      Campo(*d, tcDe2, "#1", "vDR", 1, 15, 1, v.ValorDeducoes);
    else
      Anexar(*d, GerarDocumentos());
    Anexar(*e, std::move(d));
  }
  TNoXml trib = CriarElemento("trib");
  Anexar(*trib, GerarTributacaoMunicipal());
  // A MEI's federal group only carries what was retained from it (the contribution among
  // them); its PIS/COFINS situation alone is not written.
  const TtribFed& f = v.tribFed;
  if (n.OptanteSN != osnOptanteMEI || f.vRetCP > 0 || f.vRetIRRF > 0 || f.vRetCSLL > 0)
    Anexar(*trib, GerarTributacaoFederal());
  Anexar(*trib, GerarTotalTributos());
  Anexar(*e, std::move(trib));
  return e;
}

TNoXml TNFSeW_PadraoNacional::GerarDocumentos() {
  const TDocDeducaoCollection& docs = NFSe().Servico.Valores.DocDeducao;
  TNoXml e = CriarElemento("documentos");
  for (int i = 0; i < docs.Count(); ++i) {
    const TDocDeducaoCollectionItem& d = docs.Items(i);
    TNoXml x = CriarElemento("docDedRed");
    if (!d.chNFSe.empty()) {
      Campo(*x, tcStr, "#1", "chNFSe", 50, 50, 1, d.chNFSe);
    } else if (!d.chNFe.empty()) {
      Campo(*x, tcStr, "#1", "chNFe", 44, 44, 1, d.chNFe);
    } else if (!d.NFSeMun.cMunNFSeMun.empty()) {
      TNoXml m = CriarElemento("NFSeMun");
      Campo(*m, tcStr, "#1", "cMunNFSeMun", 7, 7, 1, d.NFSeMun.cMunNFSeMun);
      Campo(*m, tcStr, "#1", "nNFSeMun", 15, 15, 1, d.NFSeMun.nNFSeMun);
      Campo(*m, tcStr, "#1", "cVerifNFSeMun", 1, 9, 1, d.NFSeMun.cVerifNFSeMun);
      Anexar(*x, std::move(m));
    } else if (!d.NFNFS.nNFS.empty()) {
      TNoXml m = CriarElemento("NFNFS");
      Campo(*m, tcStr, "#1", "nNFS", 7, 7, 1, d.NFNFS.nNFS);
      Campo(*m, tcStr, "#1", "modNFS", 15, 15, 1, d.NFNFS.modNFS);
      Campo(*m, tcStr, "#1", "serieNFS", 1, 15, 1, d.NFNFS.serieNFS);
      Anexar(*x, std::move(m));
    } else if (!d.nDocFisc.empty()) {
      Campo(*x, tcStr, "#1", "nDocFisc", 1, 255, 1, d.nDocFisc);
    } else {
      Campo(*x, tcStr, "#1", "nDoc", 1, 255, 0, d.nDoc);
    }
    Campo(*x, tcStr, "#1", "tpDedRed", 1, 2, 1, Provider().tpDedRedToStr(d.tpDedRed));
    Campo(*x, tcStr, "#1", "xDescOutDed", 1, 150, 0, d.xDescOutDed);
    Campo(*x, tcDat, "#1", "dtEmiDoc", 10, 10, 1, d.dtEmiDoc);
    Campo(*x, tcDe2, "#1", "vDedutivelRedutivel", 1, 15, 1, d.vDedutivelRedutivel);
    Campo(*x, tcDe2, "#1", "vDeducaoReducao", 1, 15, 1, d.vDeducaoReducao);
    if (!d.fornec.RazaoSocial.empty()) Anexar(*x, GerarFornecedor(i));
    Anexar(*e, std::move(x));
  }
  if (docs.Count() > 1000)
    RegistrarAlerta("#1", "docDedRed", "",
                    "Número de ocorrências maior que o máximo permitido - Máximo 1000");
  return e;
}

TNoXml TNFSeW_PadraoNacional::GerarFornecedor(int indice) {
  const TInfoPessoa& f = NFSe().Servico.Valores.DocDeducao.Items(indice).fornec;
  TNoXml e = CriarElemento("fornec");
  GerarIdentificacao(*e, f.Identificacao);
  Campo(*e, tcStr, "#1", "xNome", 1, 300, 1, f.RazaoSocial);
  Anexar(*e, GerarEnderecoPessoa(f.Endereco, [&] { return GerarEnderecoNacional(f.Endereco); }));
  Campo(*e, tcStr, "#1", "fone", 6, 20, 0, f.Contato.Telefone);
  Campo(*e, tcStr, "#1", "email", 1, 80, 0, f.Contato.Email);
  return e;
}

TNoXml TNFSeW_PadraoNacional::GerarTributacaoMunicipal() {
  const TtribMun& t = NFSe().Servico.Valores.tribMun;
  TNoXml e = CriarElemento("tribMun");
  Campo(*e, tcStr, "#1", "tribISSQN", 1, 1, 1, tribISSQNToStr(t.tribISSQN));
  if (t.cPaisResult > 0)
    Campo(*e, tcStr, "#1", "cPaisResult", 2, 2, 0, CodigoPaisToSiglaPais(t.cPaisResult));
  const auto imunidade = [&] {
    if (t.tribISSQN == tiImunidade)
      Campo(*e, tcStr, "#1", "tpImunidade", 1, 1, 0, tpImunidadeToStr(t.tpImunidade));
  };
  const auto suspensao = [&] {
    if (t.nProcesso.empty()) return;
    TNoXml s = CriarElemento("exigSusp");
    Campo(*s, tcStr, "#1", "tpSusp", 1, 1, 1, tpSuspToStr(t.tpSusp));
    Campo(*s, tcStr, "#1", "nProcesso", 30, 30, 1, t.nProcesso);
    Anexar(*e, std::move(s));
  };
  const auto beneficio = [&] {
    if (t.nBM.empty()) return;
    TNoXml b = CriarElemento("BM");
    // 1.00 names the kind of benefit inside the group.
    if (VersaoNFSe == ve100) Campo(*b, tcStr, "#1", "tpBM", 1, 1, 1, tpBMToStr(t.tpBM));
    Campo(*b, tcStr, "#1", "nBM", 14, 14, 1, t.nBM);
    if (t.vRedBCBM > 0)
      Campo(*b, tcDe2, "#1", "vRedBCBM", 1, 15, 1, t.vRedBCBM);
    else
      Campo(*b, tcDe2, "#1", "pRedBCBM", 1, 5, 0, t.pRedBCBM);
    Anexar(*e, std::move(b));
  };
  // The two layouts order the group differently.
  if (VersaoNFSe == ve100) {
    beneficio();
    suspensao();
    imunidade();
    Campo(*e, tcDe2, "#1", "pAliq", 1, 3, 0, t.pAliq);
    Campo(*e, tcStr, "#1", "tpRetISSQN", 1, 2, 1, tpRetISSQNToStr(t.tpRetISSQN));
  } else {
    imunidade();
    suspensao();
    beneficio();
    Campo(*e, tcStr, "#1", "tpRetISSQN", 1, 2, 1, tpRetISSQNToStr(t.tpRetISSQN));
    Campo(*e, tcDe2, "#1", "pAliq", 1, 3, 0, t.pAliq);
  }
  return e;
}

TNoXml TNFSeW_PadraoNacional::GerarTributacaoFederal() {
  const TtribFed& t = NFSe().Servico.Valores.tribFed;
  if (!(t.vRetCP > 0 || t.vRetIRRF > 0 || t.vRetCSLL > 0 || t.CST != cstVazio)) return nullptr;
  TNoXml e = CriarElemento("tribFed");
  if (t.CST != cstVazio) {
    TNoXml p = CriarElemento("piscofins");
    Campo(*p, tcStr, "#1", "CST", 2, 2, 1, CSTToStr(t.CST));
    if (t.CST != cst00 && t.CST != cst08 && t.CST != cst09) {
      Campo(*p, tcDe2, "#1", "vBCPisCofins", 1, 15, 1, t.vBCPisCofins);
      Campo(*p, tcDe2, "#1", "pAliqPis", 1, 5, 1, t.pAliqPis);
      Campo(*p, tcDe2, "#1", "pAliqCofins", 1, 5, 1, t.pAliqCofins);
      Campo(*p, tcDe2, "#1", "vPis", 1, 15, 1, t.vPis);
      Campo(*p, tcDe2, "#1", "vCofins", 1, 15, 1, t.vCofins);
    }
    Campo(*p, tcStr, "#1", "tpRetPisCofins", 1, 1, 0, tpRetPisCofinsToStr(t.tpRetPisCofins));
    Anexar(*e, std::move(p));
  }
  Campo(*e, tcDe2, "#1", "vRetCP", 1, 15, 0, t.vRetCP);
  Campo(*e, tcDe2, "#1", "vRetIRRF", 1, 15, 0, t.vRetIRRF);
  if (t.vRetCSLL > 0) Campo(*e, tcDe2, "#1", "vRetCSLL", 1, 15, 0, t.vRetCSLL);
  return e;
}

TNoXml TNFSeW_PadraoNacional::GerarTotalTributos() {
  const TNFSe& n = NFSe();
  const TtotTrib& t = n.Servico.Valores.totTrib;
  TNoXml e = CriarElemento("totTrib");
  const auto escolha = [&] {
    if (!(t.pTotTribFed > 0 || t.pTotTribEst > 0 || t.pTotTribMun > 0)) {
      TNoXml v = CriarElemento("vTotTrib");
      Campo(*v, tcDe2, "#1", "vTotTribFed", 1, 15, 1, t.vTotTribFed);
      Campo(*v, tcDe2, "#1", "vTotTribEst", 1, 15, 1, t.vTotTribEst);
      Campo(*v, tcDe2, "#1", "vTotTribMun", 1, 15, 1, t.vTotTribMun);
      Anexar(*e, std::move(v));
    } else {
      TNoXml p = CriarElemento("pTotTrib");
      Campo(*p, tcDe2, "#1", "pTotTribFed", 1, 5, 1, t.pTotTribFed);
      Campo(*p, tcDe2, "#1", "pTotTribEst", 1, 5, 1, t.pTotTribEst);
      Campo(*p, tcDe2, "#1", "pTotTribMun", 1, 5, 1, t.pTotTribMun);
      Anexar(*e, std::move(p));
    }
  };
  // "0" says the taxes were not informed, in any regime: zeros in their place would say
  // that there were none.
  if (n.OptanteSN == osnOptanteMEEPP && t.pTotTribSN > 0)
    Campo(*e, tcDe2, "#1", "pTotTribSN", 1, 5, 1, t.pTotTribSN);
  else if (t.indTotTrib != indSim)
    Campo(*e, tcStr, "#1", "indTotTrib", 1, 1, 1, indTotTribToStr(t.indTotTrib));
  else
    escolha();
  return e;
}

// ---- The NFS-e document ---------------------------------------------------------------------

TNoXml TNFSeW_PadraoNacional::GerarGrupoNFSe() {
  CarregarTabServicos();
  versao_ = VersaoNFSeToStr(VersaoNFSe);
  TNFSe& n = NFSe();
  const TinfNFSe& i = n.infNFSe;
  // A note read from an issued NFS-e carries the environment's own values: they are written
  // as they came. A note not yet issued gets them made up as an issuer would.
  const bool emitida = !rtl::Trim(i.nNFSe).empty();
  const int municipio = CodMunEmit != 0 ? CodMunEmit : MunicipioEmissao();
  const std::string documento = rtl::OnlyNumber(
      rtl::Trim(CNPJEmitente).empty() ? rtl::Trim(n.Prestador.IdentificacaoPrestador.CpfCnpj)
                                      : rtl::Trim(CNPJEmitente));
  const std::string sequencia = i.nDFSe.empty() ? n.IdentificacaoRps.Numero : i.nDFSe;
  std::string chave = rtl::OnlyNumber(i.ID);
  if (chave.size() != 50) {
    chave = Preencher(std::to_string(municipio), 7) + "1" +
            (documento.size() == 11 ? "1" : "2") + Preencher(documento, 14) +
            Preencher(n.IdentificacaoRps.Numero, 13) +
            rtl::FormatDateTime("yymm", n.DataEmissaoRps) +
            Numerico(InteiroNacionalGravarXml(sequencia, 1), 9);
    chave += std::to_string(DigitoModulo11(chave));
  }

  TNoXml raiz = CriarElemento("NFSe");
  raiz->SetAttribute("versao", versao_);
  const std::string& ns = Provider().GetConfigMsgDados().LoteRps.xmlns;
  if (!ns.empty()) raiz->SetNamespace(ns, PrefixoPadrao());
  TNoXml inf = CriarElemento("infNFSe");
  const std::string& identificador = Provider().GetConfigGeral().Identificador;
  if (!identificador.empty()) inf->SetAttribute(identificador, IDNFSeVazio ? "" : "NFS" + chave);

  const auto texto = [](const std::string& proprio, const std::function<std::string()>& senao) {
    return rtl::Trim(proprio).empty() ? senao() : proprio;
  };
  std::string uf;
  Campo(*inf, tcStr, "#1", "xLocEmi", 1, 150, 1,
        texto(i.xLocEmi, [&] { return ObterNomeMunicipioUF(MunicipioEmissao(), uf); }));
  Campo(*inf, tcStr, "#1", "xLocPrestacao", 1, 150, 1, texto(i.xLocPrestacao, [&] {
          return ObterNomeMunicipioUF(InteiroNacionalGravarXml(n.Servico.CodigoMunicipio), uf);
        }));
  Campo(*inf, tcStr, "#1", "nNFSe", 1, 13, 1,
        NrOcorrnNFSe == -1 ? std::string("0") : emitida ? i.nNFSe : n.IdentificacaoRps.Numero);

  int incidencia = 0;
  std::string nomeIncidencia;
  if (i.cLocIncid >= 1) {
    incidencia = i.cLocIncid;
    nomeIncidencia = i.xLocIncid;
  } else if (i.IBSCBS.cLocalidadeIncid >= 1) {
    incidencia = i.IBSCBS.cLocalidadeIncid;
    nomeIncidencia = i.IBSCBS.xLocalidadeIncid;
  } else if (n.Servico.MunicipioIncidencia >= 1) {
    incidencia = n.Servico.MunicipioIncidencia;
  } else if (!emitida) {
    // An issued note without cLocIncid had none: nothing is made up for it.
    incidencia = InteiroNacionalGravarXml(n.Prestador.Endereco.CodigoMunicipio);
  }
  if (nomeIncidencia.empty() && incidencia > 0) nomeIncidencia = ObterNomeMunicipioUF(incidencia, uf);
  Campo(*inf, tcStr, "#1", "cLocIncid", 7, 7, 0, incidencia > 0 ? std::to_string(incidencia) : "");
  Campo(*inf, tcStr, "#1", "xLocIncid", 1, 150, 0, nomeIncidencia);
  Campo(*inf, tcStr, "#1", "xTribNac", 1, 600, 1, texto(i.xTribNac, [&] {
          // A national code (six digits) falls back to its sub-item of the service list.
          const std::string item = rtl::OnlyNumber(n.Servico.ItemListaServico);
          std::string x = ObterDescricaoServico(item);
          if (x.empty() && item.size() > 4) x = ObterDescricaoServico(item.substr(0, 4));
          return x;
        }));
  Campo(*inf, tcStr, "#1", "xTribMun", 1, 600, 0, i.xTribMun);
  Campo(*inf, tcStr, "#1", "xNBS", 1, 600, 0, i.xNBS);
  Campo(*inf, tcStr, "#1", "verAplic", 1, 20, 1, emitida ? texto(i.verAplic, [&] { return n.verAplic; }) : n.verAplic);
  Campo(*inf, tcStr, "#1", "ambGer", 1, 1, 1, emitida ? ambGerToStr(i.ambGer) : "1");
  Campo(*inf, tcStr, "#1", "tpEmis", 1, 1, 1, emitida ? tpEmisToStr(i.tpEmis) : "2");
  Campo(*inf, tcStr, "#1", "procEmi", 1, 1, 1, procEmiToStr(i.procEmi));
  Campo(*inf, tcInt, "#1", "cStat", 1, 3, 1, emitida && i.cStat > 0 ? i.cStat : 100);
  Campo(*inf, tcStr, "#1", "dhProc", 25, 25, 1,
        DataHoraComFuso(i.dhProc > 0 ? i.dhProc : n.DataEmissaoRps));
  Campo(*inf, tcStr, "#1", "nDFSe", 1, 9, 1, sequencia);
  Anexar(*inf, GerarEmitenteNFSe());
  Anexar(*inf, GerarValoresNFSe());
  if (VersaoNFSe == ve101) CampoMultilinha(*inf, "xOutInf", 0, OutrasInformacoesNFSe());
  if (TemIBSCBS()) {
    if (n.infNFSe.IBSCBS.cLocalidadeIncid == 0) {
      n.infNFSe.IBSCBS.cLocalidadeIncid = incidencia;
      n.infNFSe.IBSCBS.xLocalidadeIncid = nomeIncidencia;
    }
    Anexar(*inf, GerarXmlIBSCBSNFSe());
  }
  Anexar(*inf, GerarGrupoDPS());
  Anexar(*raiz, std::move(inf));
  return raiz;
}

// The layout's type of these texts admits line breaks: one given stays one, instead of
// becoming the writer's mark for a break in a one-line field.
void TNFSeW_PadraoNacional::CampoMultilinha(dfe::TRUViXmlNode& pai, const std::string& tag,
                                            int ocorrencias, const std::string& valor) {
  const std::string marca = Opcoes().QuebraLinha;
  Opcoes().QuebraLinha = "\n";
  Campo(pai, tcStr, "#1", tag, 1, 2000, ocorrencias, valor);
  Opcoes().QuebraLinha = marca;
}

std::string TNFSeW_PadraoNacional::OutrasInformacoesNFSe() const {
  const TNFSe& n = NFSe();
  return n.infNFSe.xOutInf.empty() ? n.OutrasInformacoes : n.infNFSe.xOutInf;
}

TNoXml TNFSeW_PadraoNacional::GerarEmitenteNFSe() {
  const TNFSe& n = NFSe();
  const TIdentificacao* id;
  const std::string* razao;
  const std::string* fantasia = nullptr;
  const TEndereco* end;
  const TContato* contato;
  const TDadosPessoa& emit = n.infNFSe.emit;
  if (!emit.Identificacao.CpfCnpj.empty()) {
    // The issuer as the environment recorded it.
    id = &emit.Identificacao, razao = &emit.RazaoSocial, fantasia = &emit.NomeFantasia;
    end = &emit.Endereco, contato = &emit.Contato;
  } else {
    switch (n.tpEmit) {
      case tePrestador:
        id = &n.Prestador.IdentificacaoPrestador, razao = &n.Prestador.RazaoSocial;
        fantasia = &n.Prestador.NomeFantasia, end = &n.Prestador.Endereco;
        contato = &n.Prestador.Contato;
        break;
      case teTomador:
        id = &n.Tomador.IdentificacaoTomador, razao = &n.Tomador.RazaoSocial;
        fantasia = &n.Tomador.NomeFantasia, end = &n.Tomador.Endereco;
        contato = &n.Tomador.Contato;
        break;
      default:
        id = &n.Intermediario.Identificacao, razao = &n.Intermediario.RazaoSocial;
        end = &n.Intermediario.Endereco, contato = &n.Intermediario.Contato;
    }
  }
  TNoXml e = CriarElemento("emit");
  GerarIdentificacao(*e, *id);
  Campo(*e, tcStr, "#1", "xNome", 1, 300, 0, *razao);
  Campo(*e, tcStr, "#1", "xFant", 1, 150, 0, fantasia ? *fantasia : std::string());
  TNoXml nac = CriarElemento("enderNac");
  GerarLinhasEndereco(*nac, *end);
  Campo(*nac, tcStr, "#1", "cMun", 7, 7, 1, end->CodigoMunicipio);
  Campo(*nac, tcStr, "#1", "UF", 2, 2, 1, end->UF);
  Campo(*nac, tcStr, "#1", "CEP", 8, 8, 1, end->CEP);
  Anexar(*e, std::move(nac));
  Campo(*e, tcStr, "#1", "fone", 6, 20, 0, contato->Telefone);
  Campo(*e, tcStr, "#1", "email", 1, 80, 0, contato->Email);
  return e;
}

TNoXml TNFSeW_PadraoNacional::GerarValoresNFSe() {
  const TNFSe& n = NFSe();
  const TValores& v = n.Servico.Valores;
  const TValoresNfse& nv = n.infNFSe.valores;
  TNoXml e = CriarElemento("valores");
  if (!rtl::Trim(n.infNFSe.nNFSe).empty()) {
    // The values the environment computed, as read.
    Campo(*e, tcDe2, "#1", "vCalcDR", 1, 15, 0, nv.vCalcDR);
    Campo(*e, tcStr, "#1", "tpBM", 1, 40, 0, nv.tpBM);
    Campo(*e, tcDe2, "#1", "vCalcBM", 1, 15, 0, nv.vCalcBM);
    Campo(*e, tcDe2, "#1", "vBC", 1, 15, 0, nv.BaseCalculo);
    Campo(*e, tcDe2, "#1", "pAliqAplic", 1, 3, 0, nv.Aliquota);
    Campo(*e, tcDe2, "#1", "vISSQN", 1, 15, 0, nv.ValorIss);
    Campo(*e, tcDe2, "#1", "vTotalRet", 1, 15, 0, nv.vTotalRet);
    Campo(*e, tcDe2, "#1", "vLiq", 1, 15, 1, nv.ValorLiquidoNfse);
  } else {
    Campo(*e, tcDe2, "#1", "vCalcDR", 1, 15, 0, v.ValorDeducoes);
    if (v.tribMun.tpBM != tbNenhum) {
      Campo(*e, tcStr, "#1", "tpBM", 1, 1, 0, tpBMToStr(v.tribMun.tpBM));
      double calc = 0;
      if (v.tribMun.tpBM == tbReducaoBCvalor) calc = v.tribMun.vRedBCBM;
      else if (v.tribMun.tpBM != tbIsencao) calc = v.tribMun.pRedBCBM;
      Campo(*e, tcDe2, "#1", "vCalcBM", 1, 15, 0, calc);
    }
    Campo(*e, tcDe2, "#1", "vBC", 1, 15, 0, v.BaseCalculo);
    Campo(*e, tcDe2, "#1", "pAliqAplic", 1, 3, 0, v.Aliquota);
    Campo(*e, tcDe2, "#1", "vISSQN", 1, 15, 0, v.ValorIss);
    Campo(*e, tcDe2, "#1", "vTotalRet", 1, 15, 0, nv.vTotalRet > 0 ? nv.vTotalRet : v.ValorIssRetido);
    Campo(*e, tcDe2, "#1", "vLiq", 1, 15, 1,
          nv.ValorLiquidoNfse > 0 ? nv.ValorLiquidoNfse : v.ValorLiquidoNfse);
  }
  if (VersaoNFSe == ve100) CampoMultilinha(*e, "xOutInf", 0, OutrasInformacoesNFSe());
  return e;
}

// ---- INI form -------------------------------------------------------------------------------

namespace {

std::string Dec(double v) { return rtl::FloatToStr(v); }

}  // namespace

void TNFSeW_PadraoNacional::GerarIniPessoa(rtl::TMemIniFile& ini, const std::string& s,
                                           const TIdentificacao& id, const std::string& razao,
                                           const TEndereco& e, const TContato& c) {
  ini.WriteString(s, "CNPJCPF", id.CpfCnpj);
  ini.WriteString(s, "InscricaoMunicipal", id.InscricaoMunicipal);
  ini.WriteString(s, "NIF", id.Nif);
  ini.WriteString(s, "cNaoNIF", NaoNIFToStr(id.cNaoNIF));
  ini.WriteString(s, "CAEPF", id.CAEPF);
  ini.WriteString(s, "RazaoSocial", razao);
  ini.WriteString(s, "CodigoMunicipio", e.CodigoMunicipio);
  ini.WriteString(s, "CEP", e.CEP);
  ini.WriteInteger(s, "CodigoPais", e.CodigoPais);
  ini.WriteString(s, "xMunicipio", e.xMunicipio);
  ini.WriteString(s, "UF", e.UF);
  ini.WriteString(s, "Logradouro", e.Endereco);
  ini.WriteString(s, "Numero", e.Numero);
  ini.WriteString(s, "Complemento", e.Complemento);
  ini.WriteString(s, "Bairro", e.Bairro);
  ini.WriteString(s, "Telefone", c.Telefone);
  ini.WriteString(s, "Email", c.Email);
}

std::string TNFSeW_PadraoNacional::GerarIni() {
  TNFSe& n = NFSe();
  rtl::TMemIniFile ini;
  const bool formaNFSe = n.tpXML != txmlRPS;
  if (formaNFSe) {
    const TinfNFSe& i = n.infNFSe;
    const std::string s = "IdentificacaoNFSe";
    ini.WriteString(s, "TipoXML", "NFSE");
    ini.WriteString(s, "Id", i.ID);
    ini.WriteString(s, "xLocEmi", i.xLocEmi);
    ini.WriteString(s, "xLocPrestacao", i.xLocPrestacao);
    ini.WriteString(s, "nNFSe", i.nNFSe);
    ini.WriteInteger(s, "cLocIncid", i.cLocIncid);
    ini.WriteString(s, "xLocIncid", i.xLocIncid);
    ini.WriteString(s, "xTribNac", i.xTribNac);
    ini.WriteString(s, "xTribMun", i.xTribMun);
    ini.WriteString(s, "xNBS", i.xNBS);
    ini.WriteString(s, "verAplic", i.verAplic);
    ini.WriteString(s, "ambGer", ambGerToStr(i.ambGer));
    ini.WriteString(s, "tpEmis", tpEmisToStr(i.tpEmis));
    ini.WriteString(s, "procEmi", procEmiToStr(i.procEmi));
    ini.WriteInteger(s, "cStat", i.cStat);
    ini.WriteString(s, "dhProc", rtl::FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss", i.dhProc));
    ini.WriteString(s, "nDFSe", i.nDFSe);

    const TDadosPessoa& m = i.emit;
    const std::string se = "Emitente";
    ini.WriteString(se, "CNPJCPF", m.Identificacao.CpfCnpj);
    ini.WriteString(se, "InscricaoMunicipal", m.Identificacao.InscricaoMunicipal);
    ini.WriteString(se, "RazaoSocial", m.RazaoSocial);
    ini.WriteString(se, "NomeFantasia", m.NomeFantasia);
    ini.WriteString(se, "Logradouro", m.Endereco.Endereco);
    ini.WriteString(se, "Numero", m.Endereco.Numero);
    ini.WriteString(se, "Complemento", m.Endereco.Complemento);
    ini.WriteString(se, "Bairro", m.Endereco.Bairro);
    ini.WriteString(se, "CodigoMunicipio", m.Endereco.CodigoMunicipio);
    ini.WriteString(se, "CEP", m.Endereco.CEP);
    ini.WriteString(se, "xMunicipio", m.Endereco.xMunicipio);
    ini.WriteString(se, "UF", m.Endereco.UF);
    ini.WriteString(se, "Telefone", m.Contato.Telefone);
    ini.WriteString(se, "Email", m.Contato.Email);

    const TValoresNfse& v = i.valores;
    const std::string sv = "ValoresNFSe";
    ini.WriteString(sv, "vCalcDR", Dec(v.vCalcDR));
    ini.WriteString(sv, "tpBM", v.tpBM);
    ini.WriteString(sv, "vCalcBM", Dec(v.vCalcBM));
    ini.WriteString(sv, "vBC", Dec(v.BaseCalculo));
    ini.WriteString(sv, "pAliqAplic", Dec(v.Aliquota));
    ini.WriteString(sv, "vISSQN", Dec(v.ValorIss));
    ini.WriteString(sv, "vTotalRet", Dec(v.vTotalRet));
    ini.WriteString(sv, "vLiq", Dec(v.ValorLiquidoNfse));
    ini.WriteString(sv, "xOutInf", n.OutrasInformacoes);
  } else {
    ini.WriteString("IdentificacaoNFSe", "TipoXML", "RPS");
  }
  GerarIniRps(ini, formaNFSe);
  if (TemIBSCBS()) {
    GerarIniIBSCBSDPS(ini, n.IBSCBS);
    if (formaNFSe) GerarIniIBSCBSNFSe(ini, n.infNFSe.IBSCBS);
  }
  rtl::TStringList linhas;
  ini.GetStrings(linhas);
  std::string texto;
  for (int k = 0; k < linhas.Count(); ++k) {
    if (rtl::Trim(linhas[k]).empty()) continue;
    texto += linhas[k] + "\r\n";
  }
  return texto;
}

void TNFSeW_PadraoNacional::GerarIniRps(rtl::TMemIniFile& ini, bool formaNFSe) {
  (void)formaNFSe;
  TNFSe& n = NFSe();
  IRUViNFSeXProvider& p = Provider();
  std::string s = "IdentificacaoRps";
  ini.WriteString(s, "Numero", n.IdentificacaoRps.Numero);
  ini.WriteString(s, "Serie", n.IdentificacaoRps.Serie);
  ini.WriteDateTime(s, "DataEmissaoRPS", n.DataEmissaoRps);
  ini.WriteDateTime(s, "Competencia", n.Competencia);
  ini.WriteString(s, "verAplic", n.verAplic);
  ini.WriteString(s, "tpEmit", tpEmitToStr(n.tpEmit));
  ini.WriteString(s, "cMotivoEmisTI", cMotivoEmisTIToStr(n.cMotivoEmisTI));
  ini.WriteString(s, "cLocEmi", n.cLocEmi);

  s = "NFSeSubstituicao";
  ini.WriteString(s, "chSubstda", n.subst.chSubstda);
  ini.WriteString(s, "cMotivo", cMotivoToStr(n.subst.cMotivo));
  ini.WriteString(s, "xMotivo", n.subst.xMotivo);

  const TDadosPrestador& pr = n.Prestador;
  GerarIniPessoa(ini, "Prestador", pr.IdentificacaoPrestador, pr.RazaoSocial, pr.Endereco,
                 pr.Contato);
  ini.WriteString("Prestador", "opSimpNac", OptanteSNToStr(n.OptanteSN));
  ini.WriteString("Prestador", "RegimeApuracaoSN", RegimeApuracaoSNToStr(n.RegimeApuracaoSN));
  ini.WriteString("Prestador", "RegimeEspTrib",
                  p.RegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao));
  GerarIniPessoa(ini, "Tomador", n.Tomador.IdentificacaoTomador, n.Tomador.RazaoSocial,
                 n.Tomador.Endereco, n.Tomador.Contato);
  GerarIniPessoa(ini, "Intermediario", n.Intermediario.Identificacao, n.Intermediario.RazaoSocial,
                 n.Intermediario.Endereco, n.Intermediario.Contato);

  const TDadosServico& sv = n.Servico;
  s = "Servico";
  ini.WriteString(s, "CodigoMunicipio", sv.CodigoMunicipio);
  ini.WriteInteger(s, "CodigoPais", sv.CodigoPais);
  ini.WriteString(s, "ItemListaServico", sv.ItemListaServico);
  ini.WriteString(s, "CodigoTributacaoMunicipio", sv.CodigoTributacaoMunicipio);
  ini.WriteString(s, "Discriminacao", sv.Discriminacao);
  ini.WriteString(s, "CodigoNBS", sv.CodigoNBS);
  ini.WriteString(s, "CodigoInterContr", sv.CodigoInterContr);

  const TComExterior& c = sv.comExt;
  s = "ComercioExterior";
  ini.WriteString(s, "mdPrestacao", mdPrestacaoToStr(c.mdPrestacao));
  ini.WriteString(s, "vincPrest", vincPrestToStr(c.vincPrest));
  ini.WriteInteger(s, "tpMoeda", c.tpMoeda);
  ini.WriteString(s, "vServMoeda", Dec(c.vServMoeda));
  ini.WriteString(s, "mecAFComexP", mecAFComexPToStr(c.mecAFComexP));
  ini.WriteString(s, "mecAFComexT", mecAFComexTToStr(c.mecAFComexT));
  ini.WriteString(s, "movTempBens", MovTempBensToStr(c.movTempBens));
  ini.WriteString(s, "nDI", c.nDI);
  ini.WriteString(s, "nRE", c.nRE);
  ini.WriteInteger(s, "mdic", c.mdic);

  s = "LocacaoSubLocacao";
  ini.WriteString(s, "categ", categToStr(sv.Locacao.categ));
  ini.WriteString(s, "objeto", objetoToStr(sv.Locacao.objeto));
  ini.WriteString(s, "extensao", sv.Locacao.extensao);
  ini.WriteInteger(s, "nPostes", sv.Locacao.nPostes);

  const TDadosConstrucaoCivil& cc = n.ConstrucaoCivil;
  s = "ConstrucaoCivil";
  ini.WriteString(s, "CodigoObra", cc.CodigoObra);
  ini.WriteString(s, "inscImobFisc", cc.inscImobFisc);
  ini.WriteInteger(s, "Cib", cc.Cib);
  ini.WriteString(s, "CEP", cc.Endereco.CEP);
  ini.WriteString(s, "xMunicipio", cc.Endereco.xMunicipio);
  ini.WriteString(s, "UF", cc.Endereco.UF);
  ini.WriteString(s, "Logradouro", cc.Endereco.Endereco);
  ini.WriteString(s, "Numero", cc.Endereco.Numero);
  ini.WriteString(s, "Complemento", cc.Endereco.Complemento);
  ini.WriteString(s, "Bairro", cc.Endereco.Bairro);

  const TEvento& ev = sv.Evento;
  s = "Evento";
  ini.WriteString(s, "xNome", ev.xNome);
  ini.WriteDate(s, "dtIni", ev.dtIni);
  ini.WriteDate(s, "dtFim", ev.dtFim);
  ini.WriteString(s, "idAtvEvt", ev.idAtvEvt);
  ini.WriteString(s, "CEP", ev.Endereco.CEP);
  ini.WriteString(s, "xMunicipio", ev.Endereco.xMunicipio);
  ini.WriteString(s, "UF", ev.Endereco.UF);
  ini.WriteString(s, "Logradouro", ev.Endereco.Endereco);
  ini.WriteString(s, "Numero", ev.Endereco.Numero);
  ini.WriteString(s, "Complemento", ev.Endereco.Complemento);
  ini.WriteString(s, "Bairro", ev.Endereco.Bairro);

  const TExplRod& r = sv.ExplRod;
  s = "Rodoviaria";
  ini.WriteString(s, "categVeic", categVeicToStr(r.categVeic));
  ini.WriteInteger(s, "nEixos", r.nEixos);
  ini.WriteString(s, "rodagem", rodagemToStr(r.rodagem));
  ini.WriteString(s, "sentido", r.sentido);
  ini.WriteString(s, "placa", r.placa);
  ini.WriteString(s, "codAcessoPed", r.codAcessoPed);
  ini.WriteString(s, "codContrato", r.codContrato);

  const TinfoCompl& ic = sv.infoCompl;
  s = "InformacoesComplementares";
  ini.WriteString(s, "idDocTec", ic.idDocTec);
  ini.WriteString(s, "docRef", ic.docRef);
  ini.WriteString(s, "xPed", ic.xPed);
  ini.WriteString(s, "xInfComp", ic.xInfComp);
  for (int k = 0; k < ic.gItemPed.Count(); ++k)
    ini.WriteString("gItemPed" + Numerico(k + 1, 2), "xItemPed", ic.gItemPed.Items(k).xItemPed);

  const TValores& v = sv.Valores;
  s = "Valores";
  ini.WriteString(s, "ValorRecebido", Dec(v.ValorRecebido));
  ini.WriteString(s, "ValorServicos", Dec(v.ValorServicos));
  ini.WriteString(s, "DescontoIncondicionado", Dec(v.DescontoIncondicionado));
  ini.WriteString(s, "DescontoCondicionado", Dec(v.DescontoCondicionado));
  ini.WriteString(s, "AliquotaDeducoes", Dec(v.AliquotaDeducoes));
  ini.WriteString(s, "ValorDeducoes", Dec(v.ValorDeducoes));

  for (int k = 0; k < v.DocDeducao.Count(); ++k) {
    const TDocDeducaoCollectionItem& d = v.DocDeducao.Items(k);
    s = "DocumentosDeducoes" + Numerico(k + 1, 3);
    ini.WriteString(s, "chNFSe", d.chNFSe);
    ini.WriteString(s, "chNFe", d.chNFe);
    ini.WriteString(s, "nDocFisc", d.nDocFisc);
    ini.WriteString(s, "nDoc", d.nDoc);
    ini.WriteString(s, "tpDedRed", p.tpDedRedToStr(d.tpDedRed));
    ini.WriteString(s, "xDescOutDed", d.xDescOutDed);
    ini.WriteDate(s, "dtEmiDoc", d.dtEmiDoc);
    ini.WriteString(s, "vDedutivelRedutivel", Dec(d.vDedutivelRedutivel));
    ini.WriteString(s, "vDeducaoReducao", Dec(d.vDeducaoReducao));
    ini.WriteString(s, "cMunNFSeMun", d.NFSeMun.cMunNFSeMun);
    ini.WriteString(s, "nNFSeMun", d.NFSeMun.nNFSeMun);
    ini.WriteString(s, "cVerifNFSeMun", d.NFSeMun.cVerifNFSeMun);
    ini.WriteString(s, "nNFS", d.NFNFS.nNFS);
    ini.WriteString(s, "modNFS", d.NFNFS.modNFS);
    ini.WriteString(s, "serieNFS", d.NFNFS.serieNFS);
    s = "DocumentosDeducoesFornecedor" + Numerico(k + 1, 3);
    const TInfoPessoa& f = d.fornec;
    ini.WriteString(s, "CNPJCPF", f.Identificacao.CpfCnpj);
    ini.WriteString(s, "InscricaoMunicipal", f.Identificacao.InscricaoMunicipal);
    ini.WriteString(s, "NIF", f.Identificacao.Nif);
    ini.WriteString(s, "cNaoNIF", NaoNIFToStr(f.Identificacao.cNaoNIF));
    ini.WriteString(s, "CAEPF", f.Identificacao.CAEPF);
    ini.WriteString(s, "RazaoSocial", f.RazaoSocial);
    ini.WriteString(s, "CEP", f.Endereco.CEP);
    ini.WriteString(s, "xMunicipio", f.Endereco.xMunicipio);
    ini.WriteString(s, "UF", f.Endereco.UF);
    ini.WriteString(s, "Logradouro", f.Endereco.Endereco);
    ini.WriteString(s, "Numero", f.Endereco.Numero);
    ini.WriteString(s, "Complemento", f.Endereco.Complemento);
    ini.WriteString(s, "Bairro", f.Endereco.Bairro);
    ini.WriteString(s, "Telefone", f.Contato.Telefone);
    ini.WriteString(s, "Email", f.Contato.Email);
  }

  const TtribMun& tm = v.tribMun;
  s = "tribMun";
  ini.WriteString(s, "tribISSQN", tribISSQNToStr(tm.tribISSQN));
  ini.WriteInteger(s, "cPaisResult", tm.cPaisResult);
  ini.WriteString(s, "nBM", tm.nBM);
  ini.WriteString(s, "vRedBCBM", Dec(tm.vRedBCBM));
  ini.WriteString(s, "pRedBCBM", Dec(tm.pRedBCBM));
  ini.WriteString(s, "tpSusp", tpSuspToStr(tm.tpSusp));
  ini.WriteString(s, "nProcesso", tm.nProcesso);
  ini.WriteString(s, "tpImunidade", tpImunidadeToStr(tm.tpImunidade));
  ini.WriteString(s, "pAliq", Dec(tm.pAliq));
  ini.WriteString(s, "tpRetISSQN", tpRetISSQNToStr(tm.tpRetISSQN));

  const TtribFed& tf = v.tribFed;
  s = "tribFederal";
  ini.WriteString(s, "CST", CSTToStr(tf.CST));
  ini.WriteString(s, "vBCPisCofins", Dec(tf.vBCPisCofins));
  ini.WriteString(s, "pAliqPis", Dec(tf.pAliqPis));
  ini.WriteString(s, "pAliqCofins", Dec(tf.pAliqCofins));
  ini.WriteString(s, "vPis", Dec(tf.vPis));
  ini.WriteString(s, "vCofins", Dec(tf.vCofins));
  ini.WriteString(s, "tpRetPisCofins", tpRetPisCofinsToStr(tf.tpRetPisCofins));
  ini.WriteString(s, "vRetCP", Dec(tf.vRetCP));
  ini.WriteString(s, "vRetIRRF", Dec(tf.vRetIRRF));
  ini.WriteString(s, "vRetCSLL", Dec(tf.vRetCSLL));

  const TtotTrib& tt = v.totTrib;
  s = "totTrib";
  ini.WriteString(s, "indTotTrib", indTotTribToStr(tt.indTotTrib));
  ini.WriteString(s, "pTotTribSN", Dec(tt.pTotTribSN));
  ini.WriteString(s, "vTotTribFed", Dec(tt.vTotTribFed));
  ini.WriteString(s, "vTotTribEst", Dec(tt.vTotTribEst));
  ini.WriteString(s, "vTotTribMun", Dec(tt.vTotTribMun));
  ini.WriteString(s, "pTotTribFed", Dec(tt.pTotTribFed));
  ini.WriteString(s, "pTotTribEst", Dec(tt.pTotTribEst));
  ini.WriteString(s, "pTotTribMun", Dec(tt.pTotTribMun));
}

}  // namespace nfse
