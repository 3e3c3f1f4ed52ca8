#include "fiscal/nfse/national/nfsex_nacional_ler_xml.h"


#include "fiscal/core/lib_xml2_ext.h"
#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/abrasf/abrasf_internal.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex_exception.h"
#include "fiscal/nfse/nfsex_parametros.h"
#include "fiscal/nfse/provider/nfsex_interface.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

using dfe::tcDat;
using dfe::tcDatHor;
using dfe::tcDe2;
using dfe::TRUViXmlNode;

namespace {

int ParaInteiro(const std::string& t) { return rtl::StrToIntDef(rtl::Trim(t), 0); }

std::string Digitos(const std::string& t) { return rtl::OnlyNumber(rtl::Trim(t)); }

}  // namespace

double RetencoesFederaisNacional(const TValores& v) {
  double soma = v.ValorInss + v.ValorIr;
  switch (v.tribFed.tpRetPisCofins) {
    case trpiscofinscsllNaoRetido: break;
    case trpiscofinsRetidocsllNaoRetido: soma += v.ValorPis + v.ValorCofins; break;
    case trPisRetidoCofinsCsllNaoRetido: soma += v.ValorPis; break;
    case trCofinsRetidoPisCsllNaoRetido: soma += v.ValorCofins; break;
    case trCofinsCsllRetidoPisNaoRetido: soma += v.ValorCofins + v.ValorCsll; break;
    case trCsllRetidoPisCofinsNaoRetido: soma += v.ValorCsll; break;
    case trPisCsllRetidoCofinsNaoRetido: soma += v.ValorPis + v.ValorCsll; break;
    default: soma += v.ValorPis + v.ValorCofins + v.ValorCsll;
  }
  return soma;
}

bool TNFSeR_PadraoNacional::LerXml() {
  QuebradeLinha = Provider().GetConfigGeral().QuebradeLinha;
  if (Arquivo().empty()) throw ERUViNFSeException("Arquivo xml não carregado.");
  // Before the repairs and the prefix removal walk the whole text.
  dfe::VerificarTamanhoXml(Arquivo().size());
  CarregarTabServicos(true);
  SetArquivo(NormatizarXml(Arquivo()));
  // Parsed as it stands: line breaks and tabs are white space between the tags (a root that
  // breaks its line before its attributes) and text inside a value.
  SetArquivo(dfe::RemoverPrefixosPadrao(Arquivo()));
  Document().Clear();
  Document().LoadFromXml(Arquivo());
  const TRUViXmlNode* raiz = Document().Root();
  if (raiz == nullptr) throw ERUViNFSeException("Arquivo xml vazio.");
  abrasf::TLiberarDocumento liberar{Document()};
  const dfe::TEscopoLeitura escopo;
  // An issued note by its elements: a text of the DPS may well mention "NFSe ".
  const bool ehNFSe = raiz->LocalName() == "NFSe" || raiz->LocalName() == "Nfse" ||
                      Filho(raiz, "infNFSe") != nullptr || Filho(raiz, "NFSe") != nullptr ||
                      Filho(raiz, "Nfse") != nullptr;
  // Anything else (an event, a batch answer) would read as an empty DPS.
  if (!ehNFSe && raiz->LocalName() != "DPS" && Filho(raiz, "infDPS") == nullptr)
    throw ERUViNFSeException("O documento não é uma DPS nem uma NFS-e: elemento raiz <" +
                             raiz->LocalName() + ">.");
  tpXML = ehNFSe ? txmlNFSe : txmlRPS;
  TNFSe& n = NFSe();
  n.tpXML = tpXML;
  if (ehNFSe) {
    LerInfNFSe(*raiz);
    // The access key is the Id's digits; the public consultation's link template takes it.
    if (n.ChaveAcesso.empty()) n.ChaveAcesso = n.infNFSe.ID;
    LerCampoLink();
  } else {
    LerInfDPS(raiz);
  }
  LerDiscriminacao(n.Servico.Discriminacao);
  return true;
}

// ---- NFS-e ----------------------------------------------------------------------------------

void TNFSeR_PadraoNacional::LerInfNFSe(const TRUViXmlNode& raiz) {
  const TRUViXmlNode* base = Filho(&raiz, "Nfse");
  if (base == nullptr) base = Filho(&raiz, "NFSe");
  const TRUViXmlNode* inf = Filho(base != nullptr ? base : &raiz, "infNFSe");
  if (inf == nullptr) return;
  TNFSe& n = NFSe();
  TinfNFSe& i = n.infNFSe;
  bool ok = false;
  i.ID = Digitos(abrasf::Atributo(*inf, "Id"));
  i.xLocEmi = Texto(inf, "xLocEmi");
  i.xLocPrestacao = Texto(inf, "xLocPrestacao");
  i.nNFSe = Texto(inf, "nNFSe");
  i.cLocIncid = Inteiro(inf, "cLocIncid");
  i.xLocIncid = Texto(inf, "xLocIncid");
  i.xTribNac = Texto(inf, "xTribNac");
  i.xTribMun = Texto(inf, "xTribMun");
  i.xNBS = Texto(inf, "xNBS");
  i.verAplic = Texto(inf, "verAplic");
  i.ambGer = StrToambGer(ok, Texto(inf, "ambGer"));
  i.tpEmis = StrTotpEmis(ok, Texto(inf, "tpEmis"));
  i.procEmi = StrToprocEmi(ok, Texto(inf, "procEmi"));
  i.cStat = Inteiro(inf, "cStat");
  i.dhProc = DataHora(inf, "dhProc", tcDatHor);
  i.nDFSe = Texto(inf, "nDFSe");
  n.Servico.MunicipioIncidencia = i.cLocIncid;
  n.Servico.xMunicipioIncidencia = i.xLocIncid;
  n.DataEmissao = i.dhProc;
  LerEmitente(Filho(inf, "emit"));
  LerValoresNFSe(Filho(inf, "valores"));
  if (n.OutrasInformacoes.empty()) {
    n.infNFSe.xOutInf = Texto(inf, "xOutInf");
    n.OutrasInformacoes = n.infNFSe.xOutInf;
  }
  LerIBSCBSNFSe(Filho(inf, "IBSCBS"), i.IBSCBS);
  if (i.IBSCBS.cLocalidadeIncid == 0) {
    i.IBSCBS.cLocalidadeIncid = i.cLocIncid;
    i.IBSCBS.xLocalidadeIncid = i.xLocIncid;
  }
  LerInfDPS(Filho(inf, "DPS"));
  n.Numero = i.nNFSe;
  n.CodigoVerificacao = i.ID;

  TValores& v = n.Servico.Valores;
  if (v.BaseCalculo == 0) v.BaseCalculo = i.valores.BaseCalculo;
  if (v.RetencoesFederais == 0) v.RetencoesFederais = RetencoesFederaisNacional(v);
  if (v.ValorLiquidoNfse == 0)
    v.ValorLiquidoNfse = v.ValorServicos - v.RetencoesFederais - v.OutrasRetencoes -
                         v.ValorIssRetido - v.DescontoIncondicionado - v.DescontoCondicionado;
  if (v.ValorTotalNotaFiscal == 0)
    v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  v.RetencoesFederais -= v.ValorIssRetido;

  for (const TEndereco* e : {&i.emit.Endereco, &n.Prestador.Endereco, &n.Tomador.Endereco,
                             &n.Intermediario.Endereco})
    if (e->xMunicipio == i.xLocEmi) i.UFLocEmi = e->UF;
  if (i.UFLocEmi.empty()) ObterNomeMunicipioUF(ParaInteiro(n.cLocEmi), i.UFLocEmi);
}

void TNFSeR_PadraoNacional::LerEmitente(const TRUViXmlNode* no) {
  if (no == nullptr) return;
  TNFSe& n = NFSe();
  TDadosPessoa& m = n.infNFSe.emit;
  m.Identificacao.CpfCnpj = ObterCNPJCPF(no);
  m.Identificacao.InscricaoMunicipal = Texto(no, "IM");
  m.RazaoSocial = Texto(no, "xNome");
  m.NomeFantasia = Texto(no, "xFant");
  if (const TRUViXmlNode* end = Filho(no, "enderNac")) {
    m.Endereco.Endereco = Texto(end, "xLgr");
    m.Endereco.Numero = Texto(end, "nro");
    m.Endereco.Complemento = Texto(end, "xCpl");
    m.Endereco.Bairro = Texto(end, "xBairro");
    m.Endereco.CodigoMunicipio = Texto(end, "cMun");
    m.Endereco.UF = Texto(end, "UF");
    m.Endereco.CEP = Texto(end, "CEP");
    std::string uf;
    m.Endereco.xMunicipio = ObterNomeMunicipioUF(ParaInteiro(m.Endereco.CodigoMunicipio), uf);
    if (m.Endereco.UF.empty()) m.Endereco.UF = uf;
  }
  m.Contato.Telefone = Texto(no, "fone");
  m.Contato.Email = Texto(no, "email");

  TDadosPrestador& p = n.Prestador;
  p.IdentificacaoPrestador.CpfCnpj = m.Identificacao.CpfCnpj;
  p.IdentificacaoPrestador.InscricaoMunicipal = m.Identificacao.InscricaoMunicipal;
  p.RazaoSocial = m.RazaoSocial;
  p.NomeFantasia = m.NomeFantasia;
  p.Endereco.Endereco = m.Endereco.Endereco;
  p.Endereco.Numero = m.Endereco.Numero;
  p.Endereco.Complemento = m.Endereco.Complemento;
  p.Endereco.Bairro = m.Endereco.Bairro;
  p.Endereco.UF = m.Endereco.UF;
  p.Endereco.CEP = m.Endereco.CEP;
  p.Endereco.CodigoMunicipio = m.Endereco.CodigoMunicipio;
  p.Endereco.xMunicipio = m.Endereco.xMunicipio;
  p.Contato.Telefone = m.Contato.Telefone;
  p.Contato.Email = m.Contato.Email;
}

void TNFSeR_PadraoNacional::LerValoresNFSe(const TRUViXmlNode* no) {
  if (no == nullptr) return;
  TNFSe& n = NFSe();
  TValoresNfse& v = n.infNFSe.valores;
  v.vCalcDR = Decimal(no, "vCalcDR");
  v.tpBM = Texto(no, "tpBM");
  v.vCalcBM = Decimal(no, "vCalcBM");
  v.BaseCalculo = Decimal(no, "vBC");
  v.Aliquota = Decimal(no, "pAliqAplic");
  v.ValorIss = Decimal(no, "vISSQN");
  v.vTotalRet = Decimal(no, "vTotalRet");
  v.ValorLiquidoNfse = Decimal(no, "vLiq");
  n.infNFSe.xOutInf = Texto(no, "xOutInf");
  n.OutrasInformacoes = ComQuebras(n.infNFSe.xOutInf);
  TValores& s = n.Servico.Valores;
  s.BaseCalculo = v.BaseCalculo;
  s.Aliquota = v.Aliquota;
  s.ValorIss = v.ValorIss;
  s.ValorIssRetido = v.ValorIss;
  s.RetencoesFederais = v.vTotalRet;
  s.ValorLiquidoNfse = v.ValorLiquidoNfse;
}

// ---- DPS ------------------------------------------------------------------------------------

void TNFSeR_PadraoNacional::LerInfDPS(const TRUViXmlNode* no) {
  const TRUViXmlNode* inf = Filho(no, "infDPS");
  if (inf == nullptr) return;
  TNFSe& n = NFSe();
  bool ok = false;
  n.InfID.ID = Digitos(abrasf::Atributo(*inf, "Id"));
  n.DataEmissaoRps = DataHora(inf, "dhEmi", tcDatHor);
  n.verAplic = Texto(inf, "verAplic");
  n.IdentificacaoRps.Serie = Texto(inf, "serie");
  n.IdentificacaoRps.Numero = Texto(inf, "nDPS");
  n.Competencia = DataHora(inf, "dCompet", tcDat);
  n.tpEmit = StrTotpEmit(ok, Texto(inf, "tpEmit"));
  n.cMotivoEmisTI = StrTocMotivoEmisTI(Texto(inf, "cMotivoEmisTI"));
  n.cLocEmi = Texto(inf, "cLocEmi");
  n.Producao = Provider().StrToSimNao(ok, Texto(inf, "tpAmb"));

  if (const TRUViXmlNode* s = Filho(inf, "subst")) {
    n.subst.chSubstda = Texto(s, "chSubstda");
    n.subst.cMotivo = StrTocMotivo(ok, Texto(s, "cMotivo"));
    n.subst.xMotivo = Texto(s, "xMotivo");
    n.NfseSubstituida = n.subst.chSubstda.size() > 23 ? n.subst.chSubstda.substr(23, 13) : "";
    n.OutrasInformacoes += "\r\nChave da NFSe Substituida: " + n.subst.chSubstda;
  }
  LerPrestador(Filho(inf, "prest"));
  if (const TRUViXmlNode* t = Filho(inf, "toma"))
    LerPessoa(t, n.Tomador.IdentificacaoTomador, n.Tomador.RazaoSocial, n.Tomador.Endereco,
              n.Tomador.Contato, true);
  if (const TRUViXmlNode* t = Filho(inf, "interm"))
    LerPessoa(t, n.Intermediario.Identificacao, n.Intermediario.RazaoSocial,
              n.Intermediario.Endereco, n.Intermediario.Contato, true);
  LerServico(Filho(inf, "serv"));
  LerValores(Filho(inf, "valores"));
  LerIBSCBS(Filho(inf, "IBSCBS"), n.IBSCBS);
}

void TNFSeR_PadraoNacional::LerEndereco(const TRUViXmlNode* end, TEndereco& e, bool comPais) {
  if (end == nullptr) return;
  if (const TRUViXmlNode* nac = Filho(end, "endNac")) {
    e.CodigoMunicipio = Texto(nac, "cMun");
    e.CEP = Texto(nac, "CEP");
  }
  if (Filho(end, "CEP") != nullptr) e.CEP = Texto(end, "CEP");
  if (const TRUViXmlNode* ext = Filho(end, "endExt")) {
    if (comPais) e.CodigoPais = SiglaPaisToCodigoPais(Texto(ext, "cPais"));
    e.CEP = Texto(ext, "cEndPost");
    e.xMunicipio = Texto(ext, "xCidade");
    e.UF = Texto(ext, "xEstProvReg");
  }
  e.Endereco = Texto(end, "xLgr");
  e.Numero = Texto(end, "nro");
  e.Complemento = Texto(end, "xCpl");
  e.Bairro = Texto(end, "xBairro");
}

void TNFSeR_PadraoNacional::LerPessoa(const TRUViXmlNode* no, TIdentificacao& id,
                                      std::string& razao, TEndereco& e, TContato& c,
                                      bool consultarMunicipio) {
  bool ok = false;
  id.CpfCnpj = ObterCNPJCPF(no);
  if (id.CpfCnpj.empty()) id.Nif = Texto(no, "NIF");
  if (id.Nif.empty()) id.cNaoNIF = StrToNaoNIF(ok, Texto(no, "cNaoNIF"));
  id.CAEPF = Texto(no, "CAEPF");
  id.InscricaoMunicipal = Texto(no, "IM");
  razao = Texto(no, "xNome");
  const TRUViXmlNode* end = Filho(no, "end");
  LerEndereco(end, e, true);
  if (consultarMunicipio && Filho(end, "endNac") != nullptr) {
    std::string uf;
    e.xMunicipio = ObterNomeMunicipioUF(ParaInteiro(e.CodigoMunicipio), uf);
    if (e.UF.empty()) e.UF = uf;
  }
  c.Telefone = Texto(no, "fone");
  c.Email = Texto(no, "email");
}

void TNFSeR_PadraoNacional::LerPrestador(const TRUViXmlNode* no) {
  if (no == nullptr) return;
  TNFSe& n = NFSe();
  TDadosPrestador& p = n.Prestador;
  TIdentificacao& id = p.IdentificacaoPrestador;
  bool ok = false;
  const auto seVazio = [](std::string& alvo, const std::string& valor) {
    if (alvo.empty()) alvo = valor;
  };
  seVazio(id.CpfCnpj, ObterCNPJCPF(no));
  if (id.CpfCnpj.empty()) id.Nif = Texto(no, "NIF");
  if (id.Nif.empty()) id.cNaoNIF = StrToNaoNIF(ok, Texto(no, "cNaoNIF"));
  id.CAEPF = Texto(no, "CAEPF");
  seVazio(id.InscricaoMunicipal, Texto(no, "IM"));
  seVazio(p.RazaoSocial, Texto(no, "xNome"));
  if (const TRUViXmlNode* end = Filho(no, "end")) {
    if (const TRUViXmlNode* nac = Filho(end, "endNac")) {
      seVazio(p.Endereco.CodigoMunicipio, Texto(nac, "cMun"));
      seVazio(p.Endereco.CEP, Texto(nac, "CEP"));
      std::string uf;
      p.Endereco.xMunicipio = ObterNomeMunicipioUF(ParaInteiro(p.Endereco.CodigoMunicipio), uf);
      if (p.Endereco.UF.empty()) p.Endereco.UF = uf;
    }
    if (const TRUViXmlNode* ext = Filho(end, "endExt")) {
      if (p.Endereco.CodigoPais == 0)
        p.Endereco.CodigoPais = SiglaPaisToCodigoPais(Texto(ext, "cPais"));
      seVazio(p.Endereco.CEP, Texto(ext, "cEndPost"));
      seVazio(p.Endereco.xMunicipio, Texto(ext, "xCidade"));
      seVazio(p.Endereco.UF, Texto(ext, "xEstProvReg"));
    }
    seVazio(p.Endereco.Endereco, Texto(end, "xLgr"));
    seVazio(p.Endereco.Numero, Texto(end, "nro"));
    seVazio(p.Endereco.Complemento, Texto(end, "xCpl"));
    seVazio(p.Endereco.Bairro, Texto(end, "xBairro"));
  }
  // The contact the DPS declares, not the issuer's copy (infNFSe.emit keeps that): a DPS
  // written back from the note carries its own, or none.
  p.Contato.Telefone = Texto(no, "fone");
  p.Contato.Email = Texto(no, "email");
  if (const TRUViXmlNode* reg = Filho(no, "regTrib")) {
    n.OptanteSN = StrToOptanteSN(ok, Texto(reg, "opSimpNac"));
    n.RegimeApuracaoSN = StrToRegimeApuracaoSN(ok, Texto(reg, "regApTribSN"));
    n.RegimeEspecialTributacao = Provider().StrToRegimeEspecialTributacao(ok, Texto(reg, "regEspTrib"));
  }
}

void TNFSeR_PadraoNacional::LerServico(const TRUViXmlNode* no) {
  if (no == nullptr) return;
  TNFSe& n = NFSe();
  TDadosServico& s = n.Servico;
  bool ok = false;
  if (const TRUViXmlNode* l = Filho(no, "locPrest")) {
    s.CodigoMunicipio = Texto(l, "cLocPrestacao");
    s.CodigoPais = SiglaPaisToCodigoPais(Texto(l, "cPaisPrestacao"));
    std::string uf;
    const std::string nome = ObterNomeMunicipioUF(ParaInteiro(s.CodigoMunicipio), uf);
    s.MunicipioPrestacaoServico = nome + "/" + uf;
  }
  if (const TRUViXmlNode* c = Filho(no, "cServ")) {
    s.ItemListaServico = Texto(c, "cTribNac");
    s.xItemListaServico = !n.infNFSe.xTribNac.empty() ? n.infNFSe.xTribNac
                                                       : ObterDescricaoServico(s.ItemListaServico);
    s.CodigoTributacaoMunicipio = Texto(c, "cTribMun");
    s.Discriminacao = ComQuebras(Texto(c, "xDescServ"));
    s.CodigoNBS = Texto(c, "cNBS");
    s.CodigoInterContr = Texto(c, "cIntContrib");
  }
  if (const TRUViXmlNode* c = Filho(no, "comExt")) {
    TComExterior& x = s.comExt;
    x.mdPrestacao = StrTomdPrestacao(ok, Texto(c, "mdPrestacao"));
    x.vincPrest = StrTovincPrest(ok, Texto(c, "vincPrest"));
    x.tpMoeda = Inteiro(c, "tpMoeda");
    x.vServMoeda = Decimal(c, "vServMoeda");
    x.mecAFComexP = StrTomecAFComexP(ok, Texto(c, "mecAFComexP"));
    x.mecAFComexT = StrTomecAFComexT(ok, Texto(c, "mecAFComexT"));
    x.movTempBens = StrToMovTempBens(ok, Texto(c, "movTempBens"));
    x.nDI = Texto(c, "nDI");
    x.nRE = Texto(c, "nRE");
    x.mdic = Inteiro(c, "mdic");
  }
  if (const TRUViXmlNode* c = Filho(no, "lsadppu")) {
    s.Locacao.categ = StrTocateg(ok, Texto(c, "categ"));
    s.Locacao.objeto = StrToobjeto(ok, Texto(c, "objeto"));
    s.Locacao.extensao = Texto(c, "extensao");
    s.Locacao.nPostes = Inteiro(c, "nPostes");
  }
  if (const TRUViXmlNode* c = Filho(no, "obra")) {
    n.ConstrucaoCivil.CodigoObra = Texto(c, "cObra");
    n.ConstrucaoCivil.inscImobFisc = Texto(c, "inscImobFisc");
    n.ConstrucaoCivil.Cib = Inteiro(c, "cCIB");
    LerEndereco(Filho(c, "end"), n.ConstrucaoCivil.Endereco, false);
  }
  if (const TRUViXmlNode* c = Filho(no, "atvEvento")) {
    s.Evento.xNome = Texto(c, "xNome");
    s.Evento.dtIni = DataHora(c, "dtIni", tcDat);
    s.Evento.dtFim = DataHora(c, "dtFim", tcDat);
    s.Evento.idAtvEvt = Texto(c, "idAtvEvt");
    LerEndereco(Filho(c, "end"), s.Evento.Endereco, false);
  }
  if (const TRUViXmlNode* c = Filho(no, "explRod")) {
    TExplRod& r = s.ExplRod;
    r.categVeic = StrTocategVeic(ok, Texto(c, "categVeic"));
    r.nEixos = Inteiro(c, "nEixos");
    r.rodagem = StrTorodagem(ok, Texto(c, "rodagem"));
    r.sentido = Texto(c, "sentido");
    r.placa = Texto(c, "placa");
    r.codAcessoPed = Texto(c, "codAcessoPed");
    r.codContrato = Texto(c, "codContrato");
  }
  if (const TRUViXmlNode* c = Filho(no, "infoCompl")) {
    TinfoCompl& i = s.infoCompl;
    i.idDocTec = Texto(c, "idDocTec");
    i.docRef = Texto(c, "docRef");
    i.xPed = Texto(c, "xPed");
    if (const TRUViXmlNode* g = Filho(c, "gItemPed"))
      for (const TRUViXmlNode* item : g->Childrens().FindAllAnyNs("xItemPed"))
        i.gItemPed.New().xItemPed = rtl::Trim(item->Content());
    i.xInfComp = ComQuebras(Texto(c, "xInfComp"));
    n.OutrasInformacoes += "\r\n" + i.xInfComp;
  }
}

void TNFSeR_PadraoNacional::LerValores(const TRUViXmlNode* no) {
  if (no == nullptr) return;
  TNFSe& n = NFSe();
  TValores& v = n.Servico.Valores;
  bool ok = false;
  if (const TRUViXmlNode* c = Filho(no, "vServPrest")) {
    v.ValorRecebido = Decimal(c, "vReceb");
    v.ValorServicos = Decimal(c, "vServ");
  }
  if (const TRUViXmlNode* c = Filho(no, "vDescCondIncond")) {
    v.DescontoIncondicionado = Decimal(c, "vDescIncond");
    v.DescontoCondicionado = Decimal(c, "vDescCond");
  }
  if (const TRUViXmlNode* c = Filho(no, "vDedRed")) {
    v.AliquotaDeducoes = Decimal(c, "pDR");
    v.ValorDeducoes = Decimal(c, "vDR");
    if (v.ValorDeducoes == 0 && n.infNFSe.valores.vCalcDR > 0)
      v.ValorDeducoes = n.infNFSe.valores.vCalcDR;
    if (const TRUViXmlNode* docs = Filho(c, "documentos"))
      for (const TRUViXmlNode* d : docs->Childrens().FindAllAnyNs("docDedRed")) {
        TDocDeducaoCollectionItem& x = v.DocDeducao.New();
        x.chNFSe = Texto(d, "chNFSe");
        x.chNFe = Texto(d, "chNFe");
        if (const TRUViXmlNode* m = Filho(d, "NFSeMun")) {
          x.NFSeMun.cMunNFSeMun = Texto(m, "cMunNFSeMun");
          x.NFSeMun.nNFSeMun = Texto(m, "nNFSeMun");
          x.NFSeMun.cVerifNFSeMun = Texto(m, "cVerifNFSeMun");
        }
        if (const TRUViXmlNode* m = Filho(d, "NFNFS")) {
          x.NFNFS.nNFS = Texto(m, "nNFS");
          x.NFNFS.modNFS = Texto(m, "modNFS");
          x.NFNFS.serieNFS = Texto(m, "serieNFS");
        }
        x.nDocFisc = Texto(d, "nDocFisc");
        x.nDoc = Texto(d, "nDoc");
        x.tpDedRed = Provider().StrTotpDedRed(ok, Texto(d, "tpDedRed"));
        x.xDescOutDed = Texto(d, "xDescOutDed");
        x.dtEmiDoc = DataHora(d, "dtEmiDoc", tcDat);
        x.vDedutivelRedutivel = Decimal(d, "vDedutivelRedutivel");
        x.vDeducaoReducao = Decimal(d, "vDeducaoReducao");
        if (const TRUViXmlNode* f = Filho(d, "fornec"))
          LerPessoa(f, x.fornec.Identificacao, x.fornec.RazaoSocial, x.fornec.Endereco,
                    x.fornec.Contato, false);
      }
  }
  const TRUViXmlNode* trib = Filho(no, "trib");
  if (const TRUViXmlNode* c = Filho(trib, "tribMun")) {
    TtribMun& t = v.tribMun;
    t.tribISSQN = StrTotribISSQN(ok, Texto(c, "tribISSQN"));
    t.cPaisResult = SiglaPaisToCodigoPais(Texto(c, "cPaisResult"));
    if (const TRUViXmlNode* b = Filho(c, "BM")) {
      if (Filho(b, "tpBM") != nullptr) t.tpBM = StrTotpBM(ok, Texto(b, "tpBM"));  // layout 1.00
      t.nBM = Texto(b, "nBM");
      t.vRedBCBM = Decimal(b, "vRedBCBM");
      t.pRedBCBM = Decimal(b, "pRedBCBM");
    }
    if (const TRUViXmlNode* s = Filho(c, "exigSusp")) {
      t.tpSusp = StrTotpSusp(ok, Texto(s, "tpSusp"));
      t.nProcesso = Texto(s, "nProcesso");
    }
    t.tpImunidade = StrTotpImunidade(ok, Texto(c, "tpImunidade"));
    t.tpRetISSQN = StrTotpRetISSQN(ok, Texto(c, "tpRetISSQN"));
    t.pAliq = Decimal(c, "pAliq");
    if (t.tpRetISSQN == trNaoRetido) {
      v.IssRetido = stNormal;
      v.ValorIssRetido = 0;
    } else {
      v.IssRetido = stRetencao;
      v.ValorIssRetido = n.infNFSe.valores.ValorIss;
    }
  }
  if (const TRUViXmlNode* c = Filho(trib, "tribFed")) {
    TtribFed& t = v.tribFed;
    if (const TRUViXmlNode* p = Filho(c, "piscofins")) {
      t.CST = StrToCST(ok, Texto(p, "CST"));
      t.vBCPisCofins = Decimal(p, "vBCPisCofins");
      t.pAliqPis = Decimal(p, "pAliqPis");
      t.pAliqCofins = Decimal(p, "pAliqCofins");
      t.vPis = Decimal(p, "vPis");
      t.vCofins = Decimal(p, "vCofins");
      t.tpRetPisCofins = StrTotpRetPisCofins(ok, Texto(p, "tpRetPisCofins"));
      v.ValorPis = t.vPis;
      v.ValorCofins = t.vCofins;
    }
    t.vRetCP = Decimal(c, "vRetCP");
    t.vRetIRRF = Decimal(c, "vRetIRRF");
    t.vRetCSLL = Decimal(c, "vRetCSLL");
    v.ValorIr = t.vRetIRRF;
    v.ValorCsll = t.vRetCSLL;
    v.ValorInss = t.vRetCP;
  }
  if (const TRUViXmlNode* c = Filho(trib, "totTrib")) {
    TtotTrib& t = v.totTrib;
    if (const TRUViXmlNode* x = Filho(c, "vTotTrib")) {
      t.vTotTribFed = Decimal(x, "vTotTribFed");
      t.vTotTribEst = Decimal(x, "vTotTribEst");
      t.vTotTribMun = Decimal(x, "vTotTribMun");
    }
    if (const TRUViXmlNode* x = Filho(c, "pTotTrib")) {
      t.pTotTribFed = Decimal(x, "pTotTribFed");
      t.pTotTribEst = Decimal(x, "pTotTribEst");
      t.pTotTribMun = Decimal(x, "pTotTribMun");
    }
    const std::string ind = Texto(c, "indTotTrib");
    t.indTotTrib = StrToindTotTrib(ok, ind.empty() ? "1" : ind);
    t.pTotTribSN = Decimal(c, "pTotTribSN");
  }
}

// ---- INI form -------------------------------------------------------------------------------

namespace {

double LerDecimal(const rtl::TMemIniFile& ini, const std::string& s, const std::string& k) {
  std::string t = rtl::Trim(ini.ReadString(s, k, ""));
  if (t.empty()) return 0;
  // Every separator but the last is a thousands mark.
  const std::size_t ultimo = t.find_last_of(".,");
  std::string limpo;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '.' || t[i] == ',') {
      if (i == ultimo) limpo += '.';
      continue;
    }
    limpo += t[i];
  }
  double v = 0;
  return rtl::TryStrToFloat(limpo, v, rtl::TFormatSettings::Invariant()) ? v : 0;
}

}  // namespace

bool TNFSeR_PadraoNacional::LerIni() {
  rtl::TMemIniFile ini;
  CarregarIni(ini);
  const bool formaNFSe = ini.ReadString("IdentificacaoNFSe", "TipoXML", "") == "NFSE";
  TNFSe& n = NFSe();
  n.tpXML = formaNFSe ? txmlNFSe : txmlRPS;
  LerIniComum(ini, formaNFSe);
  return true;
}

void TNFSeR_PadraoNacional::LerIniEmitente(const rtl::TMemIniFile& ini) {
  const std::string s = "Emitente";
  if (!ini.SectionExists(s)) return;
  TNFSe& n = NFSe();
  TDadosPessoa& m = n.infNFSe.emit;
  const std::string cnpj = ini.ReadString(s, "CNPJ", "");
  m.Identificacao.CpfCnpj = ini.ReadString(s, "CNPJCPF", cnpj);
  m.Identificacao.InscricaoMunicipal = ini.ReadString(s, "InscricaoMunicipal", "");
  m.RazaoSocial = ini.ReadString(s, "RazaoSocial", "");
  m.NomeFantasia = ini.ReadString(s, "NomeFantasia", "");
  m.Endereco.Endereco = ini.ReadString(s, "Logradouro", "");
  m.Endereco.Numero = ini.ReadString(s, "Numero", "");
  m.Endereco.Complemento = ini.ReadString(s, "Complemento", "");
  m.Endereco.Bairro = ini.ReadString(s, "Bairro", "");
  m.Endereco.CodigoMunicipio = ini.ReadString(s, "CodigoMunicipio", "");
  std::string uf;
  m.Endereco.xMunicipio = ObterNomeMunicipioUF(ParaInteiro(m.Endereco.CodigoMunicipio), uf);
  m.Endereco.CEP = ini.ReadString(s, "CEP", "");
  m.Endereco.UF = ini.ReadString(s, "UF", "");
  m.Contato.Telefone = ini.ReadString(s, "Telefone", "");
  m.Contato.Email = ini.ReadString(s, "Email", "");
  TDadosPrestador& p = n.Prestador;
  p.IdentificacaoPrestador.CpfCnpj = m.Identificacao.CpfCnpj;
  p.IdentificacaoPrestador.InscricaoMunicipal = m.Identificacao.InscricaoMunicipal;
  p.RazaoSocial = m.RazaoSocial;
  p.NomeFantasia = m.NomeFantasia;
  p.Endereco = m.Endereco;
  p.Contato.Telefone = m.Contato.Telefone;
  p.Contato.Email = m.Contato.Email;
}

void TNFSeR_PadraoNacional::LerIniValoresNFSe(const rtl::TMemIniFile& ini) {
  const std::string s = "ValoresNFSe";
  if (!ini.SectionExists(s)) return;
  TNFSe& n = NFSe();
  TValoresNfse& v = n.infNFSe.valores;
  bool ok = false;
  v.vCalcDR = LerDecimal(ini, s, "vCalcDR");
  const std::string tpBM = rtl::Trim(ini.ReadString(s, "tpBM", ""));
  if (!tpBM.empty()) {
    v.tpBM = tpBM;
    n.Servico.Valores.tribMun.tpBM = StrTotpBM(ok, tpBM);
  }
  v.vCalcBM = LerDecimal(ini, s, "vCalcBM");
  v.BaseCalculo = LerDecimal(ini, s, "vBC");
  v.Aliquota = LerDecimal(ini, s, "pAliqAplic");
  v.ValorIss = LerDecimal(ini, s, "vISSQN");
  v.vTotalRet = LerDecimal(ini, s, "vTotalRet");
  v.ValorLiquidoNfse = LerDecimal(ini, s, "vLiq");
  n.OutrasInformacoes = ini.ReadString(s, "xOutInf", "");
  TValores& sv = n.Servico.Valores;
  if (sv.BaseCalculo == 0) sv.BaseCalculo = v.BaseCalculo;
  if (sv.Aliquota == 0) sv.Aliquota = v.Aliquota;
  if (sv.ValorIss == 0) sv.ValorIss = v.ValorIss;
  if (sv.ValorIssRetido == 0) sv.ValorIssRetido = v.ValorIss;
  if (sv.RetencoesFederais == 0) sv.RetencoesFederais = v.vTotalRet;
  if (sv.ValorLiquidoNfse == 0) sv.ValorLiquidoNfse = v.ValorLiquidoNfse;
}

void TNFSeR_PadraoNacional::LerIniPessoa(const rtl::TMemIniFile& ini, const std::string& s,
                                         TIdentificacao& id, std::string& razao, TEndereco& e,
                                         TContato& c) {
  bool ok = false;
  const std::string cnpj = ini.ReadString(s, "CNPJ", "");
  id.CpfCnpj = ini.ReadString(s, "CNPJCPF", cnpj);
  id.InscricaoMunicipal = ini.ReadString(s, "InscricaoMunicipal", "");
  id.Nif = ini.ReadString(s, "NIF", "");
  id.cNaoNIF = StrToNaoNIF(ok, ini.ReadString(s, "cNaoNIF", "0"));
  id.CAEPF = ini.ReadString(s, "CAEPF", "");
  razao = ini.ReadString(s, "RazaoSocial", "");
  e.CodigoMunicipio = ini.ReadString(s, "CodigoMunicipio", "");
  e.CEP = ini.ReadString(s, "CEP", "");
  e.CodigoPais = ini.ReadInteger(s, "CodigoPais", 0);
  e.xMunicipio = ini.ReadString(s, "xMunicipio", "");
  e.UF = ini.ReadString(s, "UF", "");
  e.Endereco = ini.ReadString(s, "Logradouro", "");
  e.Numero = ini.ReadString(s, "Numero", "");
  e.Complemento = ini.ReadString(s, "Complemento", "");
  e.Bairro = ini.ReadString(s, "Bairro", "");
  c.Telefone = ini.ReadString(s, "Telefone", "");
  c.Email = ini.ReadString(s, "Email", "");
}

void TNFSeR_PadraoNacional::LerIniComum(const rtl::TMemIniFile& ini, bool formaNFSe) {
  TNFSe& n = NFSe();
  IRUViNFSeXProvider& p = Provider();
  bool ok = false;
  const auto texto = [&](const std::string& s, const std::string& k, const std::string& def = "") {
    return ini.ReadString(s, k, def);
  };
  const auto dataHora = [&](const std::string& s, const std::string& k) -> rtl::TDateTime {
    const std::string t = rtl::Trim(texto(s, k));
    if (t.empty() || t == "0") return 0;
    return ini.ReadDateTime(s, k, 0);
  };
  const auto data = [&](const std::string& s, const std::string& k) {
    return ini.ReadDate(s, k, rtl::Now());
  };

  std::string s = "IdentificacaoNFSe";
  if (formaNFSe && ini.SectionExists(s)) {
    TinfNFSe& i = n.infNFSe;
    i.ID = texto(s, "Id");
    i.xLocEmi = texto(s, "xLocEmi");
    i.xLocPrestacao = texto(s, "xLocPrestacao");
    i.nNFSe = texto(s, "nNFSe");
    i.cLocIncid = ini.ReadInteger(s, "cLocIncid", 0);
    i.xLocIncid = texto(s, "xLocIncid");
    i.xTribNac = texto(s, "xTribNac");
    i.xTribMun = texto(s, "xTribMun");
    i.xNBS = texto(s, "xNBS");
    i.verAplic = texto(s, "verAplic");
    i.ambGer = StrToambGer(ok, texto(s, "ambGer"));
    i.tpEmis = StrTotpEmis(ok, texto(s, "tpEmis"));
    i.procEmi = StrToprocEmi(ok, texto(s, "procEmi"));
    i.cStat = ini.ReadInteger(s, "cStat", 0);
    rtl::TDateTime dh = 0;
    if (rtl::TryISO8601ToDate(texto(s, "dhProc"), dh)) i.dhProc = dh;
    else i.dhProc = dataHora(s, "dhProc");
    i.nDFSe = texto(s, "nDFSe");
    n.Servico.MunicipioIncidencia = i.cLocIncid;
    n.Servico.xMunicipioIncidencia = i.xLocIncid;
    n.Numero = i.nNFSe;
    n.CodigoVerificacao = i.ID;
  }
  if (formaNFSe) LerIniEmitente(ini);
  LerIniValoresNFSe(ini);

  s = "IdentificacaoRps";
  if (ini.SectionExists(s)) {
    n.IdentificacaoRps.Numero = texto(s, "Numero", "0");
    n.IdentificacaoRps.Serie = texto(s, "Serie", "0");
    std::string chave = "DataEmissao";
    if (rtl::Trim(texto(s, chave)).empty()) chave = "DataEmissaoRPS";
    if (!rtl::Trim(texto(s, chave)).empty()) {
      n.DataEmissao = dataHora(s, chave);
      n.DataEmissaoRps = n.DataEmissao;
    }
    if (!rtl::Trim(texto(s, "Competencia")).empty()) n.Competencia = dataHora(s, "Competencia");
    n.verAplic = texto(s, "verAplic", "RUViNFSeX-1.00");
    n.tpEmit = StrTotpEmit(ok, texto(s, "tpEmit", "1"));
    n.cLocEmi = texto(s, "cLocEmi");
    n.cMotivoEmisTI = StrTocMotivoEmisTI(texto(s, "cMotivoEmisTI"));
  }
  s = "NFSeSubstituicao";
  if (ini.SectionExists(s)) {
    n.subst.chSubstda = texto(s, "chSubstda");
    n.subst.cMotivo = StrTocMotivo(ok, texto(s, "cMotivo"));
    n.subst.xMotivo = texto(s, "xMotivo");
  }
  s = "Prestador";
  if (ini.SectionExists(s)) {
    TDadosPrestador& pr = n.Prestador;
    LerIniPessoa(ini, s, pr.IdentificacaoPrestador, pr.RazaoSocial, pr.Endereco, pr.Contato);
    n.OptanteSN = StrToOptanteSN(ok, texto(s, "opSimpNac", "2"));
    if (const std::string r = texto(s, "RegimeApuracaoSN"); !r.empty())
      n.RegimeApuracaoSN = StrToRegimeApuracaoSN(ok, r);
    const std::string regime = texto(s, "Regime", "0");
    n.RegimeEspecialTributacao =
        p.StrToRegimeEspecialTributacao(ok, texto(s, "RegimeEspTrib", regime));
  }
  if (ini.SectionExists("Tomador"))
    LerIniPessoa(ini, "Tomador", n.Tomador.IdentificacaoTomador, n.Tomador.RazaoSocial,
                 n.Tomador.Endereco, n.Tomador.Contato);
  if (ini.SectionExists("Intermediario"))
    LerIniPessoa(ini, "Intermediario", n.Intermediario.Identificacao, n.Intermediario.RazaoSocial,
                 n.Intermediario.Endereco, n.Intermediario.Contato);

  TDadosServico& sv = n.Servico;
  s = "Servico";
  if (ini.SectionExists(s)) {
    sv.CodigoMunicipio = texto(s, "CodigoMunicipio");
    sv.CodigoPais = ini.ReadInteger(s, "CodigoPais", 0);
    sv.ItemListaServico = texto(s, "ItemListaServico");
    sv.CodigoTributacaoMunicipio = texto(s, "CodigoTributacaoMunicipio");
    sv.Discriminacao = texto(s, "Discriminacao");
    sv.CodigoNBS = texto(s, "CodigoNBS");
    sv.CodigoInterContr = texto(s, "CodigoInterContr");
  }
  s = "ComercioExterior";
  if (ini.SectionExists(s)) {
    TComExterior& c = sv.comExt;
    c.mdPrestacao = StrTomdPrestacao(ok, texto(s, "mdPrestacao", "0"));
    c.vincPrest = StrTovincPrest(ok, texto(s, "vincPrest", "0"));
    c.tpMoeda = ini.ReadInteger(s, "tpMoeda", 0);
    c.vServMoeda = LerDecimal(ini, s, "vServMoeda");
    c.mecAFComexP = StrTomecAFComexP(ok, texto(s, "mecAFComexP", "00"));
    c.mecAFComexT = StrTomecAFComexT(ok, texto(s, "mecAFComexT", "00"));
    c.movTempBens = StrToMovTempBens(ok, texto(s, "movTempBens", "00"));
    c.nDI = texto(s, "nDI");
    c.nRE = texto(s, "nRE");
    c.mdic = ini.ReadInteger(s, "mdic", 0);
  }
  s = "LocacaoSubLocacao";
  if (ini.SectionExists(s)) {
    sv.Locacao.categ = StrTocateg(ok, texto(s, "categ", "1"));
    sv.Locacao.objeto = StrToobjeto(ok, texto(s, "objeto", "1"));
    sv.Locacao.extensao = texto(s, "extensao");
    sv.Locacao.nPostes = ini.ReadInteger(s, "nPostes", 0);
  }
  s = "ConstrucaoCivil";
  if (ini.SectionExists(s)) {
    TDadosConstrucaoCivil& cc = n.ConstrucaoCivil;
    cc.CodigoObra = texto(s, "CodigoObra");
    cc.inscImobFisc = texto(s, "inscImobFisc");
    cc.Cib = ini.ReadInteger(s, "Cib", 0);
    cc.Endereco.CEP = texto(s, "CEP");
    cc.Endereco.xMunicipio = texto(s, "xMunicipio");
    cc.Endereco.UF = texto(s, "UF");
    cc.Endereco.Endereco = texto(s, "Logradouro");
    cc.Endereco.Numero = texto(s, "Numero");
    cc.Endereco.Complemento = texto(s, "Complemento");
    cc.Endereco.Bairro = texto(s, "Bairro");
  }
  s = "Evento";
  if (ini.SectionExists(s)) {
    TEvento& e = sv.Evento;
    e.xNome = texto(s, "xNome");
    e.dtIni = data(s, "dtIni");
    e.dtFim = data(s, "dtFim");
    e.idAtvEvt = texto(s, "idAtvEvt");
    e.Endereco.CEP = texto(s, "CEP");
    e.Endereco.xMunicipio = texto(s, "xMunicipio");
    e.Endereco.UF = texto(s, "UF");
    e.Endereco.Endereco = texto(s, "Logradouro");
    e.Endereco.Numero = texto(s, "Numero");
    e.Endereco.Complemento = texto(s, "Complemento");
    e.Endereco.Bairro = texto(s, "Bairro");
  }
  s = "Rodoviaria";
  if (ini.SectionExists(s)) {
    TExplRod& r = sv.ExplRod;
    r.categVeic = StrTocategVeic(ok, texto(s, "categVeic", "00"));
    r.nEixos = ini.ReadInteger(s, "nEixos", 0);
    r.rodagem = StrTorodagem(ok, texto(s, "rodagem", "1"));
    r.sentido = texto(s, "sentido");
    r.placa = texto(s, "placa");
    r.codAcessoPed = texto(s, "codAcessoPed");
    r.codContrato = texto(s, "codContrato");
  }
  s = "InformacoesComplementares";
  if (ini.SectionExists(s)) {
    sv.infoCompl.idDocTec = texto(s, "idDocTec");
    sv.infoCompl.docRef = texto(s, "docRef");
    sv.infoCompl.xPed = texto(s, "xPed");
    sv.infoCompl.xInfComp = texto(s, "xInfComp");
  }
  const auto numero = [](int i, int largura) {
    std::string t = std::to_string(i);
    return std::string(largura > static_cast<int>(t.size()) ? largura - t.size() : 0, '0') + t;
  };
  if (!formaNFSe)
    for (int i = 1; ini.SectionExists("gItemPed" + numero(i, 2)); ++i)
      sv.infoCompl.gItemPed.New().xItemPed = texto("gItemPed" + numero(i, 2), "xItemPed");

  TValores& v = sv.Valores;
  s = "Valores";
  if (ini.SectionExists(s)) {
    v.ValorRecebido = LerDecimal(ini, s, "ValorRecebido");
    v.ValorServicos = LerDecimal(ini, s, "ValorServicos");
    v.DescontoIncondicionado = LerDecimal(ini, s, "DescontoIncondicionado");
    v.DescontoCondicionado = LerDecimal(ini, s, "DescontoCondicionado");
    v.AliquotaDeducoes = LerDecimal(ini, s, "AliquotaDeducoes");
    v.ValorDeducoes = LerDecimal(ini, s, "ValorDeducoes");
  }
  for (int i = 1; ini.SectionExists("DocumentosDeducoes" + numero(i, 3)); ++i) {
    s = "DocumentosDeducoes" + numero(i, 3);
    TDocDeducaoCollectionItem& d = v.DocDeducao.New();
    d.chNFSe = texto(s, "chNFSe");
    d.chNFe = texto(s, "chNFe");
    d.nDocFisc = texto(s, "nDocFisc");
    d.nDoc = texto(s, "nDoc");
    d.tpDedRed = p.StrTotpDedRed(ok, texto(s, "tpDedRed", "1"));
    d.xDescOutDed = texto(s, "xDescOutDed");
    d.dtEmiDoc = data(s, "dtEmiDoc");
    d.vDedutivelRedutivel = LerDecimal(ini, s, "vDedutivelRedutivel");
    d.vDeducaoReducao = LerDecimal(ini, s, "vDeducaoReducao");
    d.NFSeMun.cMunNFSeMun = texto(s, "cMunNFSeMun");
    d.NFSeMun.nNFSeMun = texto(s, "nNFSeMun");
    d.NFSeMun.cVerifNFSeMun = texto(s, "cVerifNFSeMun");
    d.NFNFS.nNFS = texto(s, "nNFS");
    d.NFNFS.modNFS = texto(s, "modNFS");
    d.NFNFS.serieNFS = texto(s, "serieNFS");
    const std::string f = "DocumentosDeducoesFornecedor" + numero(i, 3);
    if (ini.SectionExists(f))
      LerIniPessoa(ini, f, d.fornec.Identificacao, d.fornec.RazaoSocial, d.fornec.Endereco,
                   d.fornec.Contato);
  }
  s = "tribMun";
  if (ini.SectionExists(s)) {
    TtribMun& t = v.tribMun;
    t.tribISSQN = StrTotribISSQN(ok, texto(s, "tribISSQN", "1"));
    t.cPaisResult = ini.ReadInteger(s, "cPaisResult", 0);
    t.nBM = texto(s, "nBM");
    t.vRedBCBM = LerDecimal(ini, s, "vRedBCBM");
    t.pRedBCBM = LerDecimal(ini, s, "pRedBCBM");
    t.tpSusp = StrTotpSusp(ok, texto(s, "tpSusp"));
    t.nProcesso = texto(s, "nProcesso");
    t.tpImunidade = StrTotpImunidade(ok, texto(s, "tpImunidade"));
    t.pAliq = LerDecimal(ini, s, "pAliq");
    t.tpRetISSQN = StrTotpRetISSQN(ok, texto(s, "tpRetISSQN"));
  }
  s = "tribFederal";
  if (ini.SectionExists(s)) {
    TtribFed& t = v.tribFed;
    t.CST = StrToCST(ok, texto(s, "CST"));
    t.vBCPisCofins = LerDecimal(ini, s, "vBCPisCofins");
    t.pAliqPis = LerDecimal(ini, s, "pAliqPis");
    t.pAliqCofins = LerDecimal(ini, s, "pAliqCofins");
    t.vPis = LerDecimal(ini, s, "vPis");
    t.vCofins = LerDecimal(ini, s, "vCofins");
    t.tpRetPisCofins = StrTotpRetPisCofins(ok, texto(s, "tpRetPisCofins"));
    t.vRetCP = LerDecimal(ini, s, "vRetCP");
    t.vRetIRRF = LerDecimal(ini, s, "vRetIRRF");
    t.vRetCSLL = LerDecimal(ini, s, "vRetCSLL");
  }
  s = "totTrib";
  if (ini.SectionExists(s)) {
    TtotTrib& t = v.totTrib;
    t.indTotTrib = StrToindTotTrib(ok, texto(s, "indTotTrib", "1"));
    t.pTotTribSN = LerDecimal(ini, s, "pTotTribSN");
    t.vTotTribFed = LerDecimal(ini, s, "vTotTribFed");
    t.vTotTribEst = LerDecimal(ini, s, "vTotTribEst");
    t.vTotTribMun = LerDecimal(ini, s, "vTotTribMun");
    t.pTotTribFed = LerDecimal(ini, s, "pTotTribFed");
    t.pTotTribEst = LerDecimal(ini, s, "pTotTribEst");
    t.pTotTribMun = LerDecimal(ini, s, "pTotTribMun");
  }
  LerIniIBSCBSDPS(ini, n.IBSCBS);
  if (!formaNFSe) return;
  LerIniIBSCBSNFSe(ini, n.infNFSe.IBSCBS);
  if (v.BaseCalculo == 0 && v.ValorLiquidoNfse == 0 && v.ValorTotalNotaFiscal == 0) {
    v.BaseCalculo = v.ValorServicos - v.ValorDeducoes - v.DescontoIncondicionado;
    v.RetencoesFederais = RetencoesFederaisNacional(v);
    v.ValorLiquidoNfse = v.ValorServicos - v.RetencoesFederais - v.OutrasRetencoes -
                         v.ValorIssRetido - v.DescontoIncondicionado - v.DescontoCondicionado;
  }
  v.RetencoesFederais -= v.ValorIssRetido;
  if (v.ValorTotalNotaFiscal == 0)
    v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
}

}  // namespace nfse
