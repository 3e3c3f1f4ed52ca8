#include "fiscal/nfse/providers/issfortaleza_abrasf.h"

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_conversao.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/xml/nfsex_xml_internal.h"
#include "platform/rtl/strings.h"

namespace nfse {

using dfe::tcDat;
using dfe::tcDe2;
using dfe::tcInt;
using dfe::tcStr;

namespace issfortaleza {

constexpr const char* kMaximoOcorrencias =
    "Número de ocorrências maior que o máximo permitido - Máximo ";
constexpr const char* kChaveReferenciada = "Chave da NFS-e referenciada";

}  // namespace issfortaleza

// ---- Writer ------------------------------------------------------------------------------------

void TNFSeW_ISSFortaleza::DefinirOpcoes() {
  TNFSeW_ABRASFv1::DefinirOpcoes();
  GerarAtividadeEventoAposConstrucaoCivil = true;
  GerarAtividadeEventoAposIncentivoFiscal = false;
  DivAliq100 = true;
  NrOcorrAliquota = NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorInss = 1;
  NrOcorrValorIr = NrOcorrValorCsll = NrOcorrValorIss = 1;
  SetPrefixoPadrao("ns4");
}

TNoXml TNFSeW_ISSFortaleza::GerarInfRps() {
  TNoXml e = TNFSeW_ABRASFv1::GerarInfRps();
  if (RpsTemIBSCBS(NFSe().IBSCBS)) Anexar(*e, GerarIBSCBS(NFSe().IBSCBS));
  return e;
}

TNoXml TNFSeW_ISSFortaleza::GerarServico() {
  TNoXml e = TNFSeW_ABRASFv1::GerarServico();
  Campo(*e, tcStr, "#1", "CodigoNbs", 1, 9, 0, NFSe().Servico.CodigoNBS);
  return e;
}

TNoXml TNFSeW_ISSFortaleza::GerarEnderecoLocal(const TEndereco& a, bool evento) {
  TNoXml e = CriarElemento("Endereco");
  const int o = evento ? 1 : 0;
  Campo(*e, tcStr, "#53", "Endereco", 1, evento ? 255 : 125, o, a.Endereco, "Logradouro");
  Campo(*e, tcStr, "#54", "Numero", 1, evento ? 60 : 10, o, a.Numero, "Número do Logradouro");
  Campo(*e, tcStr, "#55", "Complemento", 1, evento ? 60 : 80, 0, a.Complemento, "Complemento");
  Campo(*e, tcStr, "#56", "Bairro", 1, 60, o, a.Bairro, "Bairro");
  Campo(*e, tcStr, "#57", "CodigoMunicipio", 1, 7, o, a.CodigoMunicipio,
        "Código IBGE do município");
  Campo(*e, tcStr, "#57", "Uf", evento ? 1 : 2, evento ? 60 : 2, o, a.UF, "Sigla da UF");
  Campo(*e, tcStr, "#59", "Cep", evento ? 8 : 1, 8, o, a.CEP, "CEP");
  return e;
}

TNoXml TNFSeW_ISSFortaleza::GerarConstrucaoCivil() {
  TNoXml e = TNFSeW_ABRASFv1::GerarConstrucaoCivil();
  const TEndereco& a = NFSe().ConstrucaoCivil.Endereco;
  if (e != nullptr && !a.Endereco.empty()) Anexar(*e, GerarEnderecoLocal(a, false));
  return e;
}

// The dates go as dates: the declared length is 10.
TNoXml TNFSeW_ISSFortaleza::GerarEvento() {
  const TEvento& v = NFSe().Servico.Evento;
  if (v.xNome.empty()) return nullptr;
  TNoXml e = CriarElemento("Eventos");
  Campo(*e, tcStr, "#1", "NomeEvento", 1, 255, 1, v.xNome);
  Campo(*e, tcDat, "#1", "DataInicioEvento", 10, 10, 1, v.dtIni);
  Campo(*e, tcDat, "#1", "DataFimEvento", 10, 10, 1, v.dtFim);
  Campo(*e, tcStr, "#1", "IdentificacaoEvento", 1, 30, 1, v.idAtvEvt);
  Anexar(*e, GerarEnderecoLocal(v.Endereco, true));
  return e;
}

TNoXml TNFSeW_ISSFortaleza::GerarExportacao() {
  const TComExterior& c = NFSe().Servico.comExt;
  if (c.tpMoeda < 1) return nullptr;
  TNoXml e = CriarElemento("Exportacao");
  Campo(*e, tcStr, "#1", "ModoPrestacao", 1, 1, 1, mdPrestacaoToStr(c.mdPrestacao));
  Campo(*e, tcStr, "#1", "VinculoPrestacao", 1, 1, 1, vincPrestToStr(c.vincPrest));
  Campo(*e, tcInt, "#1", "TipoMoeda", 3, 3, 1, CodigoMoedaToCodigoISO(c.tpMoeda));
  Campo(*e, tcDe2, "#1", "ValorServicoExportacao", 1, 15, 1, c.vServMoeda);
  Campo(*e, tcStr, "#1", "MecanismoComexPrestador", 2, 2, 1, mecAFComexPToStr(c.mecAFComexP));
  Campo(*e, tcStr, "#1", "MecanismoComexTomador", 2, 2, 1, mecAFComexTToStr(c.mecAFComexT));
  Campo(*e, tcStr, "#1", "MovimentacaoTempBens", 1, 1, 1, MovTempBensToStr(c.movTempBens));
  Campo(*e, tcStr, "#1", "NumeroDeclaracao", 1, 12, 0, c.nDI);
  Campo(*e, tcStr, "#1", "NumeroRegistro", 1, 12, 0, c.nRE);
  Campo(*e, tcInt, "#1", "Mdic", 1, 1, 1, c.mdic);
  return e;
}

TNoXml TNFSeW_ISSFortaleza::GerarIBSCBS(const TIBSCBSDPS& g) {
  TNoXml e = CriarElemento("IbsCbs");
  Campo(*e, tcStr, "#1", "CodigoIndicadorFinalidadeNFSe", 1, 1, 0, finNFSeToStr(g.finNFSe));
  Campo(*e, tcStr, "#1", "CodigoIndicadorOperacaoUsoConsumoPessoal", 1, 1, 0,
        indFinalToStr(g.indFinal));
  Campo(*e, tcStr, "#1", "CodigoIndicadorOperacao", 6, 6, 0, g.cIndOp);
  Campo(*e, tcStr, "#1", "TipoOp", 1, 1, 0, tpOperGovNFSeToStr(g.tpOper));
  if (g.gRefNFSe.Count() > 0) {
    TNoXml r = CriarElemento("GrupoNFSeReferenciada");
    for (int i = 0; i < g.gRefNFSe.Count(); ++i)
      Campo(*r, tcStr, "#1", "ChaveNFSeReferenciada", 50, 50, 1, g.gRefNFSe.Items(i).refNFSe,
            issfortaleza::kChaveReferenciada);
    if (g.gRefNFSe.Count() > 99)
      RegistrarAlerta("BB02", "GrupoNFSeReferenciada", issfortaleza::kChaveReferenciada,
                      std::string(issfortaleza::kMaximoOcorrencias) + "99");
    Anexar(*e, std::move(r));
  }
  Campo(*e, tcStr, "#1", "TipoEnteGovernamental", 1, 1, 0, dfe::TpEnteGovToStr(g.tpEnteGov));
  Campo(*e, tcStr, "#1", "IndDest", 1, 1, NrOcorrindDest, indDestToStr(g.indDest));
  if (!g.dest.xNome.empty() && GerarDest) Anexar(*e, GerarIBSCBSDest(g.dest));
  if (!g.imovel.cCIB.empty() || !g.imovel.ender.xLgr.empty())
    Anexar(*e, GerarIBSCBSImovel(g.imovel));
  Anexar(*e, GerarIBSCBSValores(g.valores));
  return e;
}

void TNFSeW_ISSFortaleza::GerarDocumento(dfe::TRUViXmlNode& pai, const std::string& cnpjcpf,
                                         const std::string& nif, TNaoNIF naoNif) {
  if (!cnpjcpf.empty())
    Anexar(pai, GerarCPFCNPJ(cnpjcpf));
  else if (!nif.empty())
    Campo(pai, tcStr, "#1", "Nif", 1, 40, 1, nif);
  else
    Campo(pai, tcStr, "#1", "NaoNif", 1, 1, 1, NaoNIFToStr(naoNif));
}

TNoXml TNFSeW_ISSFortaleza::GerarEnderecoIBSCBS(const std::string& lgr, const std::string& nro,
                                                const std::string& cpl, const std::string& bairro,
                                                int mun, const std::string& uf,
                                                const std::string& cep) {
  TNoXml e = CriarElemento("Endereco");
  Campo(*e, tcStr, "#1", "Endereco", 1, 255, 1, lgr);
  Campo(*e, tcStr, "#1", "Numero", 1, 60, 1, nro);
  Campo(*e, tcStr, "#1", "Complemento", 1, 156, 0, cpl);
  Campo(*e, tcStr, "#1", "Bairro", 1, 60, 1, bairro);
  Campo(*e, tcInt, "#1", "CodigoMunicipio", 7, 7, 1, mun);
  Campo(*e, tcStr, "#1", "Uf", 2, 2, 0, uf);
  Campo(*e, tcStr, "#1", "Cep", 8, 8, 1, cep);
  return e;
}

TNoXml TNFSeW_ISSFortaleza::GerarIBSCBSDest(const TDadosdaPessoa& d) {
  TNoXml e = CriarElemento("Destinatario");
  GerarDocumento(*e, d.CNPJCPF, d.NIF, d.cNaoNIF);
  Campo(*e, tcStr, "#1", "Nome", 1, 300, 1, d.xNome);
  const Tender& a = d.ender;
  if (a.endNac.cMun != 0 || a.endExt.cPais != 0)
    Anexar(*e, GerarEnderecoIBSCBS(a.xLgr, a.nro, a.xCpl, a.xBairro, a.endNac.cMun, a.endNac.UF,
                                   a.endNac.CEP));
  if (!d.fone.empty() || !d.email.empty()) {
    TNoXml c = CriarElemento("Contato");
    Campo(*c, tcStr, "#46", "Telefone", 1, 11, 0, rtl::OnlyNumber(d.fone), "Telefone");
    Campo(*c, tcStr, "#47", "Email", 1, 80, 0, d.email, "Endereço de E-mail");
    Anexar(*e, std::move(c));
  }
  return e;
}

TNoXml TNFSeW_ISSFortaleza::GerarIBSCBSImovel(const TDadosimovel& m) {
  if (m.cCIB.empty() && m.ender.CEP.empty() && m.ender.endExt.cEndPost.empty()) return nullptr;
  TNoXml e = CriarElemento("Imovel");
  Campo(*e, tcStr, "#1", "InscImobFisc", 1, 30, 0, m.inscImobFisc);
  if (!m.cCIB.empty())
    Campo(*e, tcStr, "#1", "CodigoCIB", 1, 8, 1, m.cCIB);
  else if (!m.ender.CEP.empty() || !m.ender.endExt.cEndPost.empty())
    Anexar(*e, GerarEnderecoIBSCBS(m.ender.xLgr, m.ender.nro, m.ender.xCpl, m.ender.xBairro,
                                   m.ender.CodigoMunicipio, m.ender.UF, m.ender.CEP));
  return e;
}

TNoXml TNFSeW_ISSFortaleza::GerarIBSCBSValores(const Tvalorestrib& v) {
  TNoXml e = CriarElemento("Valores");
  const int documentos = v.gReeRepRes.documentos.Count();
  if (documentos > 0) {
    TNoXml g = CriarElemento("GrupoReeRepRes");
    Anexar(*g, GerarIBSCBSDocumentos());
    if (documentos > 1000)
      RegistrarAlerta("#1", "Documentos", "", std::string(issfortaleza::kMaximoOcorrencias) + "1000");
    Anexar(*e, std::move(g));
  }
  TNoXml t = CriarElemento("TributosIbsCbs");
  Anexar(*t, GerarIBSCBSTributacao(v.trib.gIBSCBS));
  Anexar(*e, std::move(t));
  return e;
}

TNosXml TNFSeW_ISSFortaleza::GerarIBSCBSDocumentos() {
  TNosXml nos;
  const TdocumentosCollection& docs = NFSe().IBSCBS.valores.gReeRepRes.documentos;
  for (int i = 0; i < docs.Count(); ++i) {
    const TdocumentosCollectionItem& d = docs.Items(i);
    TNoXml e = CriarElemento("Documentos");
    if (!d.dFeNacional.ChaveDFe.empty()) {
      TNoXml g = CriarElemento("DocumentosFiscaisEletronicos");
      Campo(*g, tcStr, "#1", "TipoChaveDFe", 1, 1, 1, tipoChaveDFeToStr(d.dFeNacional.tipoChaveDFe));
      Campo(*g, tcStr, "#1", "DescTipoChaveDFe", 1, 255, 0, d.dFeNacional.xtipoChaveDFe);
      Campo(*g, tcStr, "#1", "ChaveDFe", 1, 50, 1, d.dFeNacional.ChaveDFe);
      Anexar(*e, std::move(g));
    } else if (d.docFiscalOutro.cMunDocFiscal > 0) {
      TNoXml g = CriarElemento("DocumentosFiscaisOutro");
      Campo(*g, tcInt, "#1", "CodigoMunicipioDocFiscal", 7, 7, 1, d.docFiscalOutro.cMunDocFiscal);
      Campo(*g, tcStr, "#1", "NumeroDocumentoFiscal", 1, 255, 1, d.docFiscalOutro.nDocFiscal);
      Campo(*g, tcStr, "#1", "DescTipoChaveDFe", 1, 255, 1, d.docFiscalOutro.xDocFiscal);
      Anexar(*e, std::move(g));
    } else if (!d.docOutro.nDoc.empty()) {
      TNoXml g = CriarElemento("DocumentosOutro");
      Campo(*g, tcStr, "#1", "NumeroDocumentoOutro", 1, 255, 1, d.docOutro.nDoc);
      Campo(*g, tcStr, "#1", "DescDocumentoOutro", 1, 255, 1, d.docOutro.xDoc);
      Anexar(*e, std::move(g));
    }
    if (!d.fornec.xNome.empty()) {
      TNoXml f = CriarElemento("Fornecedor");
      GerarDocumento(*f, d.fornec.CNPJCPF, d.fornec.NIF, d.fornec.cNaoNIF);
      Campo(*f, tcStr, "#1", "Nome", 1, 150, 1, d.fornec.xNome);
      Anexar(*e, std::move(f));
    }
    Campo(*e, tcDat, "#1", "DataEmissaoDocumento", 10, 20, 1, d.dtEmiDoc);
    Campo(*e, tcDat, "#1", "DataCompetenciaDocumento", 10, 20, 1, d.dtCompDoc);
    Campo(*e, tcStr, "#1", "TipoReeRepRes", 2, 2, 1, tpReeRepResToStr(d.tpReeRepRes));
    Campo(*e, tcStr, "#1", "DescTipoReeRepRes", 0, 150, 0, d.xTpReeRepRes);
    Campo(*e, tcDe2, "#1", "ValorReeRepRes", 1, 15, 1, d.vlrReeRepRes);
    nos.push_back(std::move(e));
  }
  return nos;
}

TNoXml TNFSeW_ISSFortaleza::GerarIBSCBSTributacao(const TgIBSCBS& g) {
  TNoXml e = CriarElemento("GrupoIbsCbs");
  Campo(*e, tcStr, "#1", "CST", 3, 3, 0, dfe::CSTIBSCBSToStr(g.CST));
  Campo(*e, tcStr, "#1", "CodigoClassTrib", 6, 6, 1, g.cClassTrib);
  Campo(*e, tcStr, "#1", "CodigoCreditoPresumido", 2, 2, NrOcorrcCredPres,
        dfe::CCredPresToStr(g.cCredPres));
  if (g.gTribRegular.CSTReg != dfe::cstNenhum && GerarTribRegular) {
    TNoXml r = CriarElemento("GrupoInfoTributacaoRegular");
    Campo(*r, tcStr, "#1", "CodigoSitTribReg", 3, 3, 0, dfe::CSTIBSCBSToStr(g.gTribRegular.CSTReg));
    Campo(*r, tcStr, "#1", "CodigoClassTribReg", 6, 6, 1, g.gTribRegular.cClassTribReg);
    Anexar(*e, std::move(r));
  }
  if ((g.gDif.pDifUF > 0 || g.gDif.pDifMun > 0 || g.gDif.pDifCBS > 0) && GerargDif) {
    TNoXml d = CriarElemento("GrupoDiferimento");
    Campo(*d, tcDe2, "#1", "PercentualDiferimentoIbsUf", 1, 15, 1, g.gDif.pDifUF);
    Campo(*d, tcDe2, "#1", "PercentualDiferimentoIbsMun", 1, 15, 1, g.gDif.pDifMun);
    Campo(*d, tcDe2, "#1", "PercentualDiferimentoCbs", 1, 15, 1, g.gDif.pDifCBS);
    Anexar(*e, std::move(d));
  }
  return e;
}

// ---- Reader ------------------------------------------------------------------------------------

bool TNFSeR_ISSFortaleza::LerXmlRps(const dfe::TRUViXmlNode& raiz) {
  const bool lido = TNFSeR_ABRASFv1::LerXmlRps(raiz);
  LerIbsCbs(Filho(Filho(&raiz, "InfRps"), "IbsCbs"), NFSe().IBSCBS);
  return lido;
}

void TNFSeR_ISSFortaleza::LerServico(const dfe::TRUViXmlNode* no) {
  TNFSeR_ABRASFv1::LerServico(no);
  if (const dfe::TRUViXmlNode* s = Filho(no, "Servico"))
    NFSe().Servico.CodigoNBS = Texto(s, "CodigoNbs");
}

void TNFSeR_ISSFortaleza::LerEnderecoLocal(const dfe::TRUViXmlNode* no, TEndereco& e) {
  if (no == nullptr) return;
  e.Endereco = Texto(no, "Endereco");
  e.Numero = Texto(no, "Numero");
  e.Complemento = Texto(no, "Complemento");
  e.Bairro = Texto(no, "Bairro");
  e.CodigoMunicipio = Texto(no, "CodigoMunicipio");
  e.UF = Texto(no, "Uf");
  e.CEP = Texto(no, "Cep");
}

void TNFSeR_ISSFortaleza::LerConstrucaoCivil(const dfe::TRUViXmlNode* no) {
  TNFSeR_ABRASFv1::LerConstrucaoCivil(no);
  const dfe::TRUViXmlNode* c = Filho(no, "ContrucaoCivil");
  if (c == nullptr) c = Filho(no, "ConstrucaoCivil");
  LerEnderecoLocal(Filho(c, "Endereco"), NFSe().ConstrucaoCivil.Endereco);
}

void TNFSeR_ISSFortaleza::LerGrupoEvento(const dfe::TRUViXmlNode* no) {
  const dfe::TRUViXmlNode* v = Filho(no, "Eventos");
  if (v == nullptr) return;
  TEvento& e = NFSe().Servico.Evento;
  e.xNome = Texto(v, "NomeEvento");
  e.dtIni = DataHora(v, "DataInicioEvento", tcDat);
  e.dtFim = DataHora(v, "DataFimEvento", tcDat);
  e.idAtvEvt = Texto(v, "IdentificacaoEvento");
  LerEnderecoLocal(Filho(v, "Endereco"), e.Endereco);
}

template <typename T>
void TNFSeR_ISSFortaleza::LerPessoa(const dfe::TRUViXmlNode* no, T& p) {
  const dfe::TRUViXmlNode* doc = Filho(no, "CpfCnpj");
  p.CNPJCPF = Texto(doc, "Cnpj");
  if (p.CNPJCPF.empty()) p.CNPJCPF = Texto(doc, "Cpf");
  p.NIF = Texto(no, "Nif");
  const std::string nao = Texto(no, "NaoNif");
  bool ok = false;
  if (!nao.empty()) p.cNaoNIF = StrToNaoNIF(ok, nao);
  p.xNome = Texto(no, "Nome");
}

void TNFSeR_ISSFortaleza::LerIbsCbs(const dfe::TRUViXmlNode* no, TIBSCBSDPS& g) {
  if (no == nullptr) return;
  std::string s;
  if (!(s = Texto(no, "CodigoIndicadorFinalidadeNFSe")).empty()) g.finNFSe = StrTofinNFSe(s);
  if (!(s = Texto(no, "CodigoIndicadorOperacaoUsoConsumoPessoal")).empty())
    g.indFinal = StrToindFinal(s);
  g.cIndOp = Texto(no, "CodigoIndicadorOperacao");
  if (!(s = Texto(no, "TipoOp")).empty()) g.tpOper = StrTotpOperGovNFSe(s);
  if (!(s = Texto(no, "TipoEnteGovernamental")).empty()) g.tpEnteGov = dfe::StrToTpEnteGov(s);
  if (!(s = Texto(no, "IndDest")).empty()) g.indDest = StrToindDest(s);
  for (const dfe::TRUViXmlNode* k :
       abrasf::Filhos(Filho(no, "GrupoNFSeReferenciada"), "ChaveNFSeReferenciada"))
    g.gRefNFSe.New().refNFSe = rtl::Trim(k->Content());
  if (const dfe::TRUViXmlNode* d = Filho(no, "Destinatario")) {
    LerPessoa(d, g.dest);
    if (const dfe::TRUViXmlNode* a = Filho(d, "Endereco")) {
      g.dest.ender.xLgr = Texto(a, "Endereco");
      g.dest.ender.nro = Texto(a, "Numero");
      g.dest.ender.xCpl = Texto(a, "Complemento");
      g.dest.ender.xBairro = Texto(a, "Bairro");
      g.dest.ender.endNac.cMun = Inteiro(a, "CodigoMunicipio");
      g.dest.ender.endNac.UF = Texto(a, "Uf");
      g.dest.ender.endNac.CEP = Texto(a, "Cep");
    }
    if (const dfe::TRUViXmlNode* c = Filho(d, "Contato")) {
      g.dest.fone = Texto(c, "Telefone");
      g.dest.email = Texto(c, "Email");
    }
  }
  if (const dfe::TRUViXmlNode* m = Filho(no, "Imovel")) {
    g.imovel.inscImobFisc = Texto(m, "InscImobFisc");
    g.imovel.cCIB = Texto(m, "CodigoCIB");
    if (const dfe::TRUViXmlNode* a = Filho(m, "Endereco")) {
      TenderImovel& e = g.imovel.ender;
      e.xLgr = Texto(a, "Endereco");
      e.nro = Texto(a, "Numero");
      e.xCpl = Texto(a, "Complemento");
      e.xBairro = Texto(a, "Bairro");
      e.CodigoMunicipio = Inteiro(a, "CodigoMunicipio");
      e.UF = Texto(a, "Uf");
      e.CEP = Texto(a, "Cep");
    }
  }
  const dfe::TRUViXmlNode* v = Filho(no, "Valores");
  for (const dfe::TRUViXmlNode* d : abrasf::Filhos(Filho(v, "GrupoReeRepRes"), "Documentos")) {
    TdocumentosCollectionItem& doc = g.valores.gReeRepRes.documentos.New();
    if (const dfe::TRUViXmlNode* x = Filho(d, "DocumentosFiscaisEletronicos")) {
      doc.dFeNacional.tipoChaveDFe = StrTotipoChaveDFe(Texto(x, "TipoChaveDFe"));
      doc.dFeNacional.xtipoChaveDFe = Texto(x, "DescTipoChaveDFe");
      doc.dFeNacional.ChaveDFe = Texto(x, "ChaveDFe");
    }
    if (const dfe::TRUViXmlNode* x = Filho(d, "DocumentosFiscaisOutro")) {
      doc.docFiscalOutro.cMunDocFiscal = Inteiro(x, "CodigoMunicipioDocFiscal");
      doc.docFiscalOutro.nDocFiscal = Texto(x, "NumeroDocumentoFiscal");
      doc.docFiscalOutro.xDocFiscal = Texto(x, "DescTipoChaveDFe");
    }
    if (const dfe::TRUViXmlNode* x = Filho(d, "DocumentosOutro")) {
      doc.docOutro.nDoc = Texto(x, "NumeroDocumentoOutro");
      doc.docOutro.xDoc = Texto(x, "DescDocumentoOutro");
    }
    if (const dfe::TRUViXmlNode* f = Filho(d, "Fornecedor")) LerPessoa(f, doc.fornec);
    doc.dtEmiDoc = DataHora(d, "DataEmissaoDocumento", tcDat);
    doc.dtCompDoc = DataHora(d, "DataCompetenciaDocumento", tcDat);
    if (!(s = Texto(d, "TipoReeRepRes")).empty()) doc.tpReeRepRes = StrTotpReeRepRes(s);
    doc.xTpReeRepRes = Texto(d, "DescTipoReeRepRes");
    doc.vlrReeRepRes = Decimal(d, "ValorReeRepRes");
  }
  if (const dfe::TRUViXmlNode* t = Filho(Filho(v, "TributosIbsCbs"), "GrupoIbsCbs")) {
    TgIBSCBS& i = g.valores.trib.gIBSCBS;
    if (!(s = Texto(t, "CST")).empty()) i.CST = dfe::StrToCSTIBSCBS(s);
    i.cClassTrib = Texto(t, "CodigoClassTrib");
    if (!(s = Texto(t, "CodigoCreditoPresumido")).empty()) i.cCredPres = dfe::StrToCCredPres(s);
    if (const dfe::TRUViXmlNode* r = Filho(t, "GrupoInfoTributacaoRegular")) {
      if (!(s = Texto(r, "CodigoSitTribReg")).empty())
        i.gTribRegular.CSTReg = dfe::StrToCSTIBSCBS(s);
      i.gTribRegular.cClassTribReg = Texto(r, "CodigoClassTribReg");
    }
    if (const dfe::TRUViXmlNode* d = Filho(t, "GrupoDiferimento")) {
      i.gDif.pDifUF = Decimal(d, "PercentualDiferimentoIbsUf");
      i.gDif.pDifMun = Decimal(d, "PercentualDiferimentoIbsMun");
      i.gDif.pDifCBS = Decimal(d, "PercentualDiferimentoCbs");
    }
  }
}

// ---- Client ------------------------------------------------------------------------------------

TRUViNFSeXWebserviceISSFortaleza::TRUViNFSeXWebserviceISSFortaleza(TRUViNFSeX& owner,
                                                                   TMetodo metodo,
                                                                   const std::string& url,
                                                                   const std::string& nameSpace)
    : TRUViNFSeXWebserviceSoap11(owner, metodo, url, "POST", "text/xml"), nameSpace_(nameSpace) {}

std::string TRUViNFSeXWebserviceISSFortaleza::NameSpace() const {
  return " xmlns:ns1=\"" + EscaparValorXml(nameSpace_) + "\"";
}

std::string TRUViNFSeXWebserviceISSFortaleza::Chamar(const std::string& operacao,
                                                     const std::string& elemento,
                                                     const std::string& resposta,
                                                     const std::string& aCabecalho,
                                                     const std::string& aMSG, bool cabecalho) {
  SetMsgOrig(aMSG);
  const std::string op = "ns1:" + operacao;
  // Escaped with "&" too, so that the server decodes the bytes that were signed.
  const std::string corpo =
      "<" + op + NameSpace() + ">" +
      (cabecalho ? ElementoXml("Cabecalho", EscaparValorXml(aCabecalho)) : std::string()) +
      ElementoXml(elemento, EscaparValorXml(aMSG)) + "</" + op + ">";
  return Executar("", corpo, {resposta, resposta}, {});
}

std::string TRUViNFSeXWebserviceISSFortaleza::Recepcionar(const std::string& c,
                                                          const std::string& m) {
  return Chamar("RecepcionarLoteRpsV4", "EnviarLoteRpsEnvio", "EnviarLoteRpsResposta", c, m, true);
}
std::string TRUViNFSeXWebserviceISSFortaleza::ConsultarLote(const std::string& c,
                                                            const std::string& m) {
  return Chamar("ConsultarLoteRpsV4", "ConsultarLoteRpsEnvio", "ConsultarLoteRpsResposta", c, m,
                true);
}
std::string TRUViNFSeXWebserviceISSFortaleza::ConsultarSituacao(const std::string& c,
                                                                const std::string& m) {
  return Chamar("ConsultarSituacaoLoteRpsV3", "ConsultarSituacaoLoteRpsEnvio",
                "ConsultarSituacaoLoteRpsResposta", c, m, true);
}
std::string TRUViNFSeXWebserviceISSFortaleza::ConsultarNFSePorRps(const std::string& c,
                                                                  const std::string& m) {
  return Chamar("ConsultarNfsePorRpsV4", "ConsultarNfseRpsEnvio", "ConsultarNfseRpsResposta", c,
                m, true);
}
std::string TRUViNFSeXWebserviceISSFortaleza::ConsultarNFSe(const std::string& c,
                                                            const std::string& m) {
  return Chamar("ConsultarNfseV4", "ConsultarNfseEnvio", "ConsultarNfseResposta", c, m, true);
}
std::string TRUViNFSeXWebserviceISSFortaleza::Cancelar(const std::string& c, const std::string& m) {
  return Chamar("CancelarNfse", "CancelarNfseEnvio", "CancelarNfseResposta", c, m, false);
}

std::string TRUViNFSeXWebserviceISSFortaleza::TratarXmlRetornado(const std::string& aXML) {
  std::string s = LimparResposta(aXML, lpUTF8);
  // The system escapes its message texts twice; the brackets keep them readable.
  s = rtl::StringReplace(s, "&amp;lt;", "[", rtl::rfReplaceAll);
  s = rtl::StringReplace(s, "&amp;gt;", "]", rtl::rfReplaceAll);
  return LimparResposta(s, lpEntidades | lpSemDeclaracao | lpEspacos | lpQuebras | lpSemPrefixos);
}

// ---- Provider ----------------------------------------------------------------------------------

void TRUViNFSeProviderISSFortaleza::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv1::DefinirConfiguracao();
  ConfigGeral().QuebradeLinha = ";";
  const std::string base = NameSpaceDoINI(*this, true);
  TConfigMsgDados& m = ConfigMsgDados();
  m.Prefixo = "ns3";
  m.PrefixoTS = "ns4";
  DefinirMensagensVersao3(*this, base);
  m.CancelarNFSe.xmlns = base + "/servico_cancelar_nfse_envio";
  m.CancelarNFSe.InfElemento = "Prestador";
  m.CancelarNFSe.DocElemento = "CancelarNfseEnvio";
  TConfigAssinar& a = ConfigAssinar();
  a.LoteRps = a.ConsultarSituacao = a.ConsultarLote = a.ConsultarNFSeRps = true;
  a.ConsultarNFSe = a.CancelarNFSe = true;
  TConfigSchemas& c = ConfigSchemas();
  c.Recepcionar = "servico_enviar_lote_rps_envio_v04.xsd";
  c.CancelarNFSe = "servico_cancelar_nfse_envio_v02.xsd";
}

QV_NFSE_FABRICAS(TRUViNFSeProviderISSFortaleza, TNFSeW_ISSFortaleza, TNFSeR_ISSFortaleza)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderISSFortaleza::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  NameSpaceObrigatorio(*this, true);
  return std::make_unique<TRUViNFSeXWebserviceISSFortaleza>(Owner(), metodo, url,
                                                            NameSpaceObrigatorio(*this, false));
}

void TRUViNFSeProviderISSFortaleza::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const TInfCancelamento& c = r.InfCancelamento;
  if (c.NumeroNFSe.empty()) return abrasf::AdicionarErro(r, "X108", "Número da NFSe não informado.");
  const TConfigMsgDados& m = ConfigMsgDados();
  const auto declaracao = [](const std::string& prefixo, const std::string& ns) {
    return " xmlns" + (prefixo.empty() ? std::string() : ":" + prefixo) + "=\"" +
           EscaparValorXml(rtl::StringReplace(ns, "_v03.xsd", "", rtl::rfReplaceAll)) + "\"";
  };
  std::string ns, p1, p2;
  if (!m.CancelarNFSe.xmlns.empty()) {
    ns = declaracao(m.Prefixo, m.CancelarNFSe.xmlns);
    if (!m.Prefixo.empty()) p1 = m.Prefixo + ":";
  }
  if (!m.XmlRps.xmlns.empty() && m.XmlRps.xmlns != m.CancelarNFSe.xmlns) {
    ns += declaracao(m.PrefixoTS, m.XmlRps.xmlns);
    if (!m.PrefixoTS.empty()) p2 = m.PrefixoTS + ":";
  } else if (!m.PrefixoTS.empty()) {
    p2 = m.PrefixoTS + ":";
  }
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  r.ArquivoEnvio = "<" + p1 + "CancelarNfseEnvio" + ns + "><" + p1 + "Prestador>" +
                   ElementoXml(p2 + "Cnpj", rtl::UpperCase(rtl::OnlyAlphaNum(e.CNPJ))) +
                   MontarTagInscricaoMunicipal(e.InscMun, p2) + "</" + p1 + "Prestador>" +
                   ElementoXml(p1 + "NumeroNfse", EscaparValorXml(c.NumeroNFSe)) + "</" + p1 +
                   "CancelarNfseEnvio>";
}

void TRUViNFSeProviderISSFortaleza::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  abrasf::LerRetorno(r, [&](dfe::TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
    const std::string sucesso = rtl::LowerCase(abrasf::Texto(&raiz, "Sucesso"));
    const bool confirmado = sucesso == "true" || sucesso == "1";
    r.RetCancelamento.Sucesso = confirmado ? "True" : "False";
    r.RetCancelamento.DataHora = abrasf::Data(&raiz, "DataHora", dfe::tcDatHor);
    // A refusal without messages is still a refusal.
    if (!confirmado && r.Erros.Count() == 0)
      abrasf::AdicionarErro(r, "X999", "Cancelamento não confirmado pelo provedor (Sucesso " +
                                           (sucesso.empty() ? std::string("ausente") : sucesso) +
                                           ").");
    r.Sucesso = r.Erros.Count() == 0;
  });
}

}  // namespace nfse
