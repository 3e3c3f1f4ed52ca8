#include "fiscal/mdfe/xml/mdfe_xml_writer.h"

#include "fiscal/core/dfe_util.h"
#include "fiscal/mdfe/model/mdfe.h"
#include "fiscal/mdfe/xml/mdfe_xml_writer_internal.h"
#include "platform/brasil/ufs.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace mdfe {

namespace escrita {

std::string VersaoTexto(double versao) {
  static const rtl::TFormatSettings kPonto = rtl::TFormatSettings::Invariant();
  return rtl::FormatFloat("0.00", versao, kPonto);
}

std::string DataHoraSemFuso(double dt) {
  static const rtl::TFormatSettings kPonto = rtl::TFormatSettings::Invariant();
  return rtl::FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss", dt, kPonto);
}

}  // namespace escrita

using dfe::TRUViXmlNode;
using namespace escrita;

TMDFeXmlWriter::TMDFeXmlWriter(TMDFe& mdfe)
    : dfe::TRUViXmlWriter(std::make_unique<TMDFeXmlWriterOptions>()), mdfe_(mdfe) {}

TMDFeXmlWriter::~TMDFeXmlWriter() = default;

TMDFeXmlWriterOptions& TMDFeXmlWriter::Opcoes() {
  return static_cast<TMDFeXmlWriterOptions&>(dfe::TRUViXmlWriter::Opcoes());
}

const TMDFeXmlWriterOptions& TMDFeXmlWriter::Opcoes() const {
  return static_cast<const TMDFeXmlWriterOptions&>(dfe::TRUViXmlWriter::Opcoes());
}

std::string TMDFeXmlWriter::ObterNomeArquivo() const {
  return dfe::ChaveSemPrefixo(mdfe_.infMDFe.Id) + "-MDFe.xml";
}

void TMDFeXmlWriter::C(TRUViXmlNode& grupo, dfe::TRUViTipoCampo tipo, const std::string& id,
                       const std::string& tag, int min, int max, int ocorrencias,
                       const dfe::TValorCampo& valor, const std::string& descricao) {
  grupo.AppendChild(EscreverCampo(tipo, id, tag, min, max, ocorrencias, valor, descricao));
}

void TMDFeXmlWriter::Invalido(const std::string& id, const std::string& tag,
                              const std::string& descricao) {
  RegistrarAlerta(id, tag, descricao, kConteudoInvalido);
}

void TMDFeXmlWriter::Ocorrencias(int quantidade, int maximo, const std::string& id,
                                 const std::string& tag) {
  if (quantidade > maximo)
    RegistrarAlerta(id, tag, "", kMaximoOcorrencias + rtl::IntToStr(maximo));
}

std::string TMDFeXmlWriter::DataHora(double dt, const dfe::TFusoLido* lido) const {
  // A missing date-time stays empty, so a required one is reported instead of passing as
  // 1899-12-30.
  if (dt == 0) return {};
  if (!V3()) return DataHoraSemFuso(dt);
  const std::string uf = brasil::UFDoCodigo(mdfe_.Ide.cUF);
  return DataHoraSemFuso(dt) + (lido ? dfe::FusoHorarioDaUF(timeZoneConf_, uf, dt, *lido)
                                     : dfe::FusoHorarioDaUF(timeZoneConf_, uf, dt));
}

bool TMDFeXmlWriter::GerarXml() {
  ListaDeAlertas().Clear();
  bool ok = false;
  versaoDF_ = DblToVersaoMDFe(ok, mdfe_.infMDFe.versao);

  TIde& ide = mdfe_.Ide;
  const int modelo = rtl::StrToInt(ide.modelo);
  const int tpEmis = rtl::StrToIntDef(dfe::TipoEmissaoToStr(ide.tpEmis), 0);
  chaveMDFe_ = dfe::MontarChaveAcesso(ide.cUF, ide.dhEmi, mdfe_.emit.CNPJCPF, ide.serie,
                                      ide.nMDF, tpEmis, ide.cMDF, modelo);
  mdfe_.infMDFe.Id = "MDFe" + chaveMDFe_;
  ide.cDV = dfe::DigitoDaChave(chaveMDFe_);
  ide.cMDF = dfe::CodigoDaChave(chaveMDFe_);

  dfe::TRUViXmlDocument& doc = Document();
  doc.Clear();
  TNo mdfeNo = CriarElemento("MDFe", kNamespaceMDFe);
  TRUViXmlNode* raiz = mdfeNo.get();
  const bool autorizada = !mdfe_.procMDFe.nProt.empty();
  if (autorizada) {
    TNo proc = CriarElemento("mdfeProc", kNamespaceMDFe);
    proc->SetAttribute("versao", VersaoTexto(mdfe_.infMDFe.versao));
    // The authority's record of the connection, as it came.
    const TmdfeProcConexao& conexao = mdfe_.mdfeProc;
    if (!conexao.ipTransmissor.empty()) proc->SetAttribute("ipTransmissor", conexao.ipTransmissor);
    if (!conexao.nPortaCon.empty()) proc->SetAttribute("nPortaCon", conexao.nPortaCon);
    if (!conexao.dhConexao.empty()) proc->SetAttribute("dhConexao", conexao.dhConexao);
    proc->AppendChild(std::move(mdfeNo));
    doc.SetRoot(std::move(proc));
  } else {
    doc.SetRoot(std::move(mdfeNo));
  }

  raiz->AppendChild(Gerar_infMDFe());

  if (!mdfe_.infMDFeSupl.qrCodMDFe.empty()) {
    const auto nivel = AbrirNivel("infMDFeSupl");
    TNo supl = CriarElemento("infMDFeSupl");
    supl->AppendChild(EscreverCampo(dfe::tcStr, "#318", "qrCodMDFe", 50, 1000, 1,
                                    dfe::EnvolverCDATA(mdfe_.infMDFeSupl.qrCodMDFe),
                                    "Texto do QR-Code para consulta", false));
    raiz->AppendChild(std::move(supl));
  }

  const dfe::TSignature& sig = mdfe_.signature;
  const bool assinada =
      !sig.DigestValue.empty() && !sig.SignatureValue.empty() && !sig.X509Certificate.empty();
  const bool semAssinatura =
      sig.DigestValue.empty() && sig.SignatureValue.empty() && sig.X509Certificate.empty();
  bool gerarAssinatura = false;
  switch (Opcoes().GerarTagAssinatura) {
    case dfe::taSempre: gerarAssinatura = true; break;
    case dfe::taNunca: gerarAssinatura = false; break;
    case dfe::taSomenteSeAssinada: gerarAssinatura = assinada; break;
    case dfe::taSomenteParaNaoAssinada: gerarAssinatura = semAssinatura; break;
  }
  if (gerarAssinatura) {
    mdfe_.signature.URI = "#MDFe" + chaveMDFe_;
    raiz->AppendChild(EscreverAssinatura(mdfe_.signature));
  }

  if (autorizada) doc.Root()->AppendChild(Gerar_protMDFe());
  return true;
}

TMDFeXmlWriter::TNo TMDFeXmlWriter::Gerar_infMDFe() {
  TNo inf = CriarElemento("infMDFe");
  inf->SetAttribute("Id", mdfe_.infMDFe.Id);
  inf->SetAttribute("versao", VersaoTexto(mdfe_.infMDFe.versao));
  inf->AppendChild(Gerar_ide());
  inf->AppendChild(Gerar_emit());
  inf->AppendChild(Gerar_infModal());
  inf->AppendChild(Gerar_infDoc());
  if (V3()) {
    Gerar_seg(*inf);
    inf->AppendChild(Gerar_prodPred());
  }
  inf->AppendChild(Gerar_tot());
  {
    const auto nivel = AbrirNivel("lacres");
    for (const TlacresCollectionItem& lacre : mdfe_.lacres) {
      TNo no = CriarElemento("lacres");
      C(*no, dfe::tcStr, "#060", "nLacre", 1, 20, 1, lacre.nLacre, "Número dos Lacres");
      inf->AppendChild(std::move(no));
    }
    Ocorrencias(mdfe_.lacres.Count(), 990, "#076", "lacres");
  }
  {
    const auto nivel = AbrirNivel("autXML");
    for (const TautXMLCollectionItem& aut : mdfe_.autXML) {
      TNo no = CriarElemento("autXML");
      no->AppendChild(EscreverCampoCNPJCPF("#305", "#306", aut.CNPJCPF, 1, true));
      inf->AppendChild(std::move(no));
    }
    Ocorrencias(mdfe_.autXML.Count(), 10, "#304", "autXML");
  }
  inf->AppendChild(Gerar_infAdic());
  if (V3()) {
    inf->AppendChild(Gerar_infRespTec());
    inf->AppendChild(Gerar_infSolicNFF());
    inf->AppendChild(Gerar_infPAA());
  }
  return inf;
}

TMDFeXmlWriter::TNo TMDFeXmlWriter::Gerar_ide() {
  const auto nivel = AbrirNivel("ide");
  const TIde& ide = mdfe_.Ide;
  TNo no = CriarElemento("ide");
  TRUViXmlNode& g = *no;
  C(g, dfe::tcInt, "#5", "cUF", 2, 2, 1, ide.cUF, "Código IBGE da UF");
  if (!dfe::CodigoUFValido(ide.cUF)) Invalido("#5", "cUF", "Código IBGE da UF");
  C(g, dfe::tcStr, "#6", "tpAmb", 1, 1, 1, dfe::TipoAmbienteToStr(ide.tpAmb),
    "Identificação do Ambiente");
  C(g, dfe::tcStr, "#7", "tpEmit", 1, 1, 1, TpEmitenteMDFeToStr(ide.tpEmit), "Tipo do Emitente");
  if (V3() && ide.tpTransp != ttNenhum)
    C(g, dfe::tcStr, "#7", "tpTransp", 1, 1, 1, TransportadorMDFeToStr(ide.tpTransp),
      "Tipo de Transportador");
  C(g, dfe::tcInt, "#7", "mod", 2, 2, 1, ide.modelo, "Modelo do Documento Fiscal");
  C(g, dfe::tcInt, "#8", "serie", 1, 3, 1, ide.serie, "Série do Documento Fiscal");
  C(g, dfe::tcInt, "#9", "nMDF", 1, 9, 1, ide.nMDF, "Numero do Documento Fiscal");
  C(g, dfe::tcInt, "#10", "cMDF", 8, 8, 1, ide.cMDF, "Código do Documento Fiscal");
  C(g, dfe::tcInt, "#11", "cDV", 1, 1, 1, ide.cDV, "Digito Verificador");
  C(g, dfe::tcStr, "#12", "modal", 1, 1, 1, ModalMDFeToStr(ide.modal), "Tipo de Modal");
  const int tamData = V3() ? 25 : 19;
  C(g, dfe::tcStr, "#13", "dhEmi", tamData, tamData, 1, DataHora(ide.dhEmi, &ide.dhEmiFuso),
    "Data de emissão");
  C(g, dfe::tcStr, "#14", "tpEmis", 1, 1, 1, dfe::TipoEmissaoToStr(ide.tpEmis), "Tipo de Emissão");
  C(g, dfe::tcStr, "#16", "procEmi", 1, 1, 1, dfe::ProcessoEmissaoToStr(ide.procEmi),
    "Processo de emissão do DF-e");
  C(g, dfe::tcStr, "#17", "verProc", 1, 20, 1, ide.verProc, "Versão do processo de emissão");
  C(g, dfe::tcStr, "#18", "UFIni", 2, 2, 1, ide.UFIni, "Sigla da UF");
  if (!dfe::UFValida(ide.UFIni)) Invalido("#018", "UFIni", "Sigla da UF");
  C(g, dfe::tcStr, "#19", "UFFim", 2, 2, 1, ide.UFFim, "Sigla da UF");
  if (!dfe::UFValida(ide.UFFim)) Invalido("#019", "UFFim", "Sigla da UF");

  for (const TinfMunCarregaCollectionItem& mun : ide.infMunCarrega) {
    TNo m = CriarElemento("infMunCarrega");
    C(*m, dfe::tcInt, "#21", "cMunCarrega", 7, 7, 1, mun.cMunCarrega,
      "Código do Município de Carregamento");
    C(*m, dfe::tcStr, "#22", "xMunCarrega", 2, 60, 1, mun.xMunCarrega,
      "Nome do Município de Carregamento");
    g.AppendChild(std::move(m));
  }
  Ocorrencias(ide.infMunCarrega.Count(), 50, "#20", "infMunCarrega");
  for (const TinfPercursoCollectionItem& per : ide.infPercurso) {
    TNo p = CriarElemento("infPercurso");
    C(*p, dfe::tcStr, "#24", "UFPer", 2, 2, 1, per.UFPer, "Sigla da UF do percurso do veículo");
    g.AppendChild(std::move(p));
  }
  Ocorrencias(ide.infPercurso.Count(), 25, "#24", "infPercurso");

  if (ide.dhIniViagem > 0)
    C(g, dfe::tcStr, "#024a", "dhIniViagem", tamData, tamData, 1,
      DataHora(ide.dhIniViagem, &ide.dhIniViagemFuso), "Data e Hora previstas de Inicio da Viagem");
  if (mdfe_.infMDFe.versao >= 3) {
    if (ide.indCanalVerde == dfe::tiSim)
      C(g, dfe::tcStr, "#27", "indCanalVerde", 1, 1, 0, dfe::IndicadorToStr(ide.indCanalVerde),
        "Indicador de Canal Verde");
    if (ide.indCarregaPosterior == dfe::tiSim)
      C(g, dfe::tcStr, "#27", "indCarregaPosterior", 1, 1, 0,
        dfe::IndicadorToStr(ide.indCarregaPosterior), "Indicador de Carregamento Posterior");
  }
  return no;
}

TMDFeXmlWriter::TNo TMDFeXmlWriter::Gerar_emit() {
  const auto nivel = AbrirNivel("emit");
  const Temit& emit = mdfe_.emit;
  TNo no = CriarElemento("emit");
  TRUViXmlNode& g = *no;
  g.AppendChild(EscreverCampoCNPJCPF("#26", "#26a", emit.CNPJCPF, 1, true));
  // An issuer without a registration (a CPF issuer) has no IE element: the layout allows
  // none, never an empty one.
  if (!emit.IE.empty())
    C(g, dfe::tcStr, "#26", "IE", 2, 14, 1, rtl::OnlyNumber(emit.IE), "Inscrição Estadual");
  if (Opcoes().ValidarInscricoes) {
    if (emit.IE.empty())
      RegistrarAlerta("#26", "IE", "Inscrição Estadual", kNenhumValor);
    else if (!dfe::IEValida(emit.IE, brasil::UFDoCodigo(mdfe_.Ide.cUF)))
      Invalido("#26", "IE", "Inscrição Estadual");
  }
  C(g, dfe::tcStr, "#22", "xNome", 2, 60, 1, emit.xNome, "Razão social ou Nome");
  C(g, dfe::tcStr, "#23", "xFant", 1, 60, 0, emit.xFant, "Nome fantasia");
  g.AppendChild(Gerar_enderEmit());
  return no;
}

TMDFeXmlWriter::TNo TMDFeXmlWriter::Gerar_enderEmit() {
  const auto nivel = AbrirNivel("enderEmit");
  const TenderEmit& e = mdfe_.emit.enderEmit;
  int cMun = e.cMun;
  std::string xMun = e.xMun;
  std::string uf = e.UF;
  if (Opcoes().NormatizarMunicipios) {
    if (cMun == 0 && xMun != "EXTERIOR") {
      cMun = dfe::BuscarCodigoMunicipio(xMun, uf, Opcoes().PathArquivoMunicipios);
    } else if (xMun.empty() && cMun != 9999999) {
      dfe::BuscarMunicipioPorCodigo(cMun, uf, Opcoes().PathArquivoMunicipios, xMun, true);
    }
  }
  TNo no = CriarElemento("enderEmit");
  TRUViXmlNode& g = *no;
  C(g, dfe::tcStr, "#34", "xLgr", 2, 60, 1, e.xLgr, "Logradouro");
  C(g, dfe::tcStr, "#35", "nro", 1, 60, 1, dfe::AjustarNumeroEndereco(Opcoes().AjustarTagNro, e.nro),
    "Número do Logradouro");
  C(g, dfe::tcStr, "#36", "xCpl", 1, 60, 0, e.xCpl, "Complemento");
  C(g, dfe::tcStr, "#37", "xBairro", 2, 60, 1, e.xBairro, "Bairro");
  C(g, dfe::tcInt, "#38", "cMun", 7, 7, 1, cMun, "Código IBGE do município");
  if (!dfe::CodigoMunicipioValido(cMun)) Invalido("#29", "cMun", "Código IBGE do município");
  C(g, dfe::tcStr, "#39", "xMun", 2, 60, 1, xMun, "Nome do município");
  // Optional in the layout: an address without one gets no made-up 00000000.
  C(g, dfe::tcInt, "#40", "CEP", 8, 8, 0, e.CEP, "CEP");
  C(g, dfe::tcStr, "#41", "UF", 2, 2, 1, uf, "Sigla da UF");
  if (!dfe::UFValida(uf)) Invalido("#32", "UF", "Sigla da UF");
  C(g, dfe::tcStr, "#42", "fone", 7, 12, 0, rtl::OnlyNumber(e.fone), "Telefone");
  C(g, dfe::tcStr, "#43", "email", 1, 60, 0, e.email, "Endereço de E-mail");
  return no;
}

TMDFeXmlWriter::TNo TMDFeXmlWriter::Gerar_infModal() {
  const auto nivel = AbrirNivel("infModal");
  TNo no = CriarElemento("infModal");
  no->SetAttribute("versaoModal", VersaoModalMDFeToStr(versaoDF_, mdfe_.Ide.modal));
  const std::string modal = ModalMDFeToStr(mdfe_.Ide.modal);
  if (modal == "1") no->AppendChild(Gerar_rodo());
  else if (modal == "2") no->AppendChild(Gerar_aereo());
  else if (modal == "3") no->AppendChild(Gerar_aquav());
  else if (modal == "4") no->AppendChild(Gerar_ferrov());
  return no;
}

void TMDFeXmlWriter::Gerar_seg(TRUViXmlNode& pai) {
  const auto nivel = AbrirNivel("seg");
  const TTpEmitenteMDFe tpEmit = mdfe_.Ide.tpEmit;
  for (const TSegCollectionItem& item : mdfe_.seg) {
    TNo seg = CriarElemento("seg");
    TNo resp = CriarElemento("infResp");
    C(*resp, dfe::tcStr, "#120", "respSeg", 1, 1, 1, RspSegMDFeToStr(item.respSeg),
      "Responsável pelo Seguro");
    // Required for the contracting party, allowed for the issuer: written whenever held.
    resp->AppendChild(EscreverCampoCNPJCPF("#121", "#122", item.CNPJCPF, 0, true));
    seg->AppendChild(std::move(resp));
    const bool comSeguradora = !item.xSeg.empty() && !item.CNPJ.empty();
    if (tpEmit != teTranspCargaPropria || comSeguradora) {
      TNo infSeg = CriarElemento("infSeg");
      C(*infSeg, dfe::tcStr, "#130", "xSeg", 1, 30, 1, item.xSeg, "Nome da Seguradora");
      infSeg->AppendChild(EscreverCampoCNPJCPF("#131", "#132", item.CNPJ, 1, true));
      seg->AppendChild(std::move(infSeg));
    }
    C(*seg, dfe::tcStr, "#126", "nApol", 1, 20, 0, item.nApol, "Número da Apólice");
    for (const TAverCollectionItem& aver : item.aver)
      C(*seg, dfe::tcStr, "#127", "nAver", 1, 40, 0, aver.nAver, "Número da Averbação");
    Ocorrencias(item.aver.Count(), 990, "#", "nAver");
    pai.AppendChild(std::move(seg));
  }
  Ocorrencias(mdfe_.seg.Count(), 990, "#118", "seg");
}

TMDFeXmlWriter::TNo TMDFeXmlWriter::Gerar_prodPred() {
  const TprodPred& p = mdfe_.prodPred;
  if (p.xProd.empty()) return nullptr;
  const auto nivel = AbrirNivel("prodPred");
  TNo no = CriarElemento("prodPred");
  C(*no, dfe::tcStr, "#136", "tpCarga", 2, 2, 1, CargaToStr(p.tpCarga), "Tipo de Carga");
  C(*no, dfe::tcStr, "#137", "xProd", 1, 120, 1, p.xProd, "Descrição do Produto ou Serviço");
  C(*no, dfe::tcStr, "#138", "cEAN", 0, 14, 0, p.cEAN, "Código de Barra do Item");
  C(*no, dfe::tcStr, "#139", "NCM", 2, 8, 0, p.NCM, "Código NCM");
  const auto vazio = [](const TinfLocal& l) {
    return l.CEP < 1 && l.latitude == 0 && l.longitude == 0;
  };
  if (!vazio(p.infLocalCarrega) || !vazio(p.infLocalDescarrega)) {
    TNo lot = CriarElemento("infLotacao");
    const auto local = [&](const char* tag, const TinfLocal& l) {
      TNo n = CriarElemento(tag);
      if (l.CEP >= 1) {
        C(*n, dfe::tcInt, "#141", "CEP", 8, 8, 1, l.CEP, "CEP");
      } else if (l.latitude != 0 || l.longitude != 0) {
        C(*n, dfe::tcDe6, "#142", "latitude", 1, 10, 1, l.latitude, "Latitude");
        C(*n, dfe::tcDe6, "#143", "longitude", 1, 11, 1, l.longitude, "Longitude");
      }
      lot->AppendChild(std::move(n));
    };
    local("infLocalCarrega", p.infLocalCarrega);
    local("infLocalDescarrega", p.infLocalDescarrega);
    no->AppendChild(std::move(lot));
  }
  return no;
}

TMDFeXmlWriter::TNo TMDFeXmlWriter::Gerar_tot() {
  const auto nivel = AbrirNivel("tot");
  const Ttot& t = mdfe_.tot;
  TNo no = CriarElemento("tot");
  TRUViXmlNode& g = *no;
  C(g, dfe::tcInt, "#069", "qCTe", 1, 4, 0, t.qCTe,
    "Quantidade total de CTe relacionados no Manifesto");
  C(g, dfe::tcInt, "#070", "qCT", 1, 4, 0, t.qCT, "Quantidade total de CT relacionados no Manifesto");
  C(g, dfe::tcInt, "#071", "qNFe", 1, 4, 0, t.qNFe,
    "Quantidade total de NFe relacionados no Manifesto");
  C(g, dfe::tcInt, "#072", "qNF", 1, 4, 0, t.qNF, "Quantidade total de NF relacionados no Manifesto");
  C(g, dfe::tcInt, "#073", "qMDFe", 1, 4, 0, t.qMDFe);
  C(g, dfe::tcDe2, "#074", "vCarga", 1, 15, 1, t.vCarga, "Valor do documento");
  C(g, dfe::tcStr, "#075", "cUnid", 2, 2, 1, dfe::UnidMedToStr(t.cUnid),
    "Código da unidade de medida");
  C(g, dfe::tcDe4, "#076", "qCarga", 1, 15, 1, t.qCarga,
    "Peso Bruto Total da Carga / Mercadoria Transportada");
  return no;
}

TMDFeXmlWriter::TNo TMDFeXmlWriter::Gerar_infAdic() {
  const TinfAdic& a = mdfe_.infAdic;
  if (rtl::Trim(a.infAdFisco).empty() && rtl::Trim(a.infCpl).empty()) return nullptr;
  const auto nivel = AbrirNivel("infAdic");
  TNo no = CriarElemento("infAdic");
  C(*no, dfe::tcStr, "#308", "infAdFisco", 1, 2000, 0, a.infAdFisco,
    "Informações adicionais de interesse do Fisco");
  C(*no, dfe::tcStr, "#309", "infCpl", 1, 5000, 0, a.infCpl,
    "Informações complementares de interesse do Contribuinte");
  return no;
}

TMDFeXmlWriter::TNo TMDFeXmlWriter::Gerar_infRespTec() {
  const TinfRespTec& r = mdfe_.infRespTec;
  if (r.CNPJ.empty()) return nullptr;
  const auto nivel = AbrirNivel("infRespTec");
  TNo no = CriarElemento("infRespTec");
  no->AppendChild(EscreverCampoCNPJ("#311", r.CNPJ, 1058, true));
  C(*no, dfe::tcStr, "#312", "xContato", 2, 60, 1, r.xContato, "Nome da pessoa a ser contatada");
  C(*no, dfe::tcStr, "#313", "email", 6, 60, 1, r.email, "Endereço de E-mail");
  C(*no, dfe::tcStr, "#314", "fone", 7, 12, 1, r.fone, "Telefone");
  constexpr const char* kDescId = "Identificador do código de segurança do responsável técnico";
  constexpr const char* kDescHash = "Hash do token do código de segurança do responsável técnico";
  // The CSRT itself is a secret: only its hash with this key reaches the document. Without
  // one configured, a manifest read keeps the hash it came with.
  if (idCSRT_ != 0 && !csrt_.empty()) {
    C(*no, dfe::tcInt, "#315", "idCSRT", 3, 3, 1, idCSRT_, kDescId);
    C(*no, dfe::tcStr, "#316", "hashCSRT", 28, 28, 1, dfe::HashCSRTBase64(csrt_, chaveMDFe_),
      kDescHash);
  } else if (!rtl::Trim(r.hashCSRT).empty()) {
    C(*no, dfe::tcInt, "#315", "idCSRT", 3, 3, 1, r.idCSRT, kDescId);
    C(*no, dfe::tcStr, "#316", "hashCSRT", 28, 28, 1, r.hashCSRT, kDescHash);
  }
  return no;
}

TMDFeXmlWriter::TNo TMDFeXmlWriter::Gerar_infSolicNFF() {
  const TinfSolicNFF& s = mdfe_.infSolicNFF;
  if (rtl::Trim(s.xSolic).empty()) return nullptr;
  const auto nivel = AbrirNivel("infSolicNFF");
  TNo no = CriarElemento("infSolicNFF");
  C(*no, dfe::tcStr, "#", "xSolic", 2, 8000, 1, s.xSolic, "Solicitação do pedido de emissão da NFF");
  return no;
}

TMDFeXmlWriter::TNo TMDFeXmlWriter::Gerar_infPAA() {
  const TinfPAA& paa = mdfe_.infPAA;
  if (rtl::Trim(paa.CNPJPAA).empty()) return nullptr;
  const auto nivel = AbrirNivel("infPAA");
  TNo no = CriarElemento("infPAA");
  constexpr const char* kDescCNPJ = "CNPJ do Provedor de Assinatura e Autorização";
  C(*no, dfe::tcStr, "#", "CNPJPAA", 14, 14, 1, paa.CNPJPAA, kDescCNPJ);
  if (!dfe::CNPJValido(rtl::Trim(paa.CNPJPAA))) Invalido("#", "CNPJPAA", kDescCNPJ);
  TNo assinatura = CriarElemento("PAASignature");
  C(*assinatura, dfe::tcStr, "#", "SignatureValue", 1, 1000, 1, paa.SignatureValue,
    "Assinatura do PAA");
  TNo chave = CriarElemento("RSAKeyValue");
  C(*chave, dfe::tcStr, "#", "Modulus", 1, 1000, 1, paa.Modulus,
    "Módulo da chave pública do PAA");
  C(*chave, dfe::tcStr, "#", "Exponent", 1, 20, 1, paa.Exponent,
    "Expoente da chave pública do PAA");
  assinatura->AppendChild(std::move(chave));
  no->AppendChild(std::move(assinatura));
  return no;
}

TMDFeXmlWriter::TNo TMDFeXmlWriter::Gerar_protMDFe() {
  const nfe::TProcDFe& p = mdfe_.procMDFe;
  TNo prot = CriarElemento("protMDFe");
  prot->SetAttribute("versao", VersaoTexto(mdfe_.infMDFe.versao));
  TRUViXmlNode* inf = prot->AddChild("infProt");
  // The authority's own identifier of the protocol, kept as it came.
  if (!p.Id.empty()) inf->SetAttribute("Id", p.Id);
  const auto campo = [&](const char* tag, const std::string& valor) {
    inf->AddChild(tag)->SetContent(valor);
  };
  campo("tpAmb", dfe::TipoAmbienteToStr(p.tpAmb));
  campo("verAplic", p.verAplic);
  campo("chMDFe", p.chDFe);
  std::string dh;
  if (p.dhRecbto != 0)
    dh = DataHoraSemFuso(p.dhRecbto) +
         dfe::FusoHorarioDaUF(timeZoneConf_, brasil::UFDoCodigo(mdfe_.Ide.cUF), p.dhRecbto,
                              p.dhRecbtoFuso);
  campo("dhRecbto", dh);
  campo("nProt", p.nProt);
  campo("digVal", p.digVal);
  campo("cStat", rtl::IntToStr(p.cStat));
  campo("xMotivo", p.xMotivo);
  // The authority's message to the issuer goes beside infProt, as a pair or not at all.
  if (!rtl::Trim(p.xMsg).empty()) {
    TRUViXmlNode* fisco = prot->AddChild("infFisco");
    fisco->AddChild("cMsg")->SetContent(rtl::IntToStr(p.cMsg));
    fisco->AddChild("xMsg")->SetContent(p.xMsg);
  }
  return prot;
}

}  // namespace mdfe
