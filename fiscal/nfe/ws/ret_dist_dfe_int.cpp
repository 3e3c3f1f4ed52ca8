#include "fiscal/nfe/ws/ret_dist_dfe_int.h"

#include "fiscal/core/dfe.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/core/lib_xml2_ext.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfe/ws/mensagens_ws_internal.h"
#include "platform/rtl/compression.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfe {

namespace ws = mensagens_ws;

namespace {

constexpr const char* kDeclaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

std::string ComDeclaracao(const dfe::TRUViXmlNode& raiz) { return kDeclaracao + raiz.OuterXml(); }

dfe::RODAdUzodOrurov TipoEvento(const dfe::TRUViXmlNode* pai, const std::string& tpDFe) {
  bool ok = false;
  return dfe::StrToTpEventoDFe(ok, ws::Texto(pai, "tpEvento"), tpDFe);
}

// A reply's contribution to a file name: its letters and digits only, so that no text of
// the authority can leave the download folder or name a hidden file.
std::string Seguro(const std::string& texto) { return rtl::OnlyAlphaNum(texto); }

std::string ComSufixo(const std::string& base, const char* sufixo) {
  return base.empty() ? std::string() : base + sufixo;
}

}  // namespace

TRetDistDFeInt::TRetDistDFeInt(dfe::TRUViDFe* AOwner, std::string AtpDFe)
    : FOwner(AOwner), FptpDFe(std::move(AtpDFe)) {}

bool TRetDistDFeInt::LerXml() {
  return ws::Ler(MsgErro, [this] {
    XML = XmlRetorno;
    dfe::TRUViXmlDocument doc;
    const dfe::TRUViXmlNode& raiz = ws::CarregarRaiz(doc, XmlRetorno);
    ws::ExigirRaiz(raiz, {"retDistDFeInt"});
    versao = ws::Atributo(&raiz, "versao");
    tpAmb = ws::Ambiente(&raiz);
    verAplic = ws::Texto(&raiz, "verAplic");
    cStat = ws::CStat(&raiz);
    xMotivo = ws::Texto(&raiz, "xMotivo");
    dhResp = ws::DataHora(&raiz, "dhResp");
    ultNSU = ws::NSU(ws::Texto(&raiz, "ultNSU"), "ultNSU");
    maxNSU = ws::NSU(ws::Texto(&raiz, "maxNSU"), "maxNSU");
    if (const dfe::TRUViXmlNode* lote = ws::Filho(&raiz, "loteDistDFeInt"))
      LerLoteDistDFeInt(*lote);
  });
}

void TRetDistDFeInt::LerLoteDistDFeInt(const dfe::TRUViXmlNode& lote) {
  docZip.Clear();
  for (const dfe::TRUViXmlNode* zip : lote.Childrens().FindAllAnyNs("docZip")) {
    TdocZipCollectionItem& item = docZip.New();
    item.NSU = ws::NSU(ws::Atributo(zip, "NSU"), "NSU do docZip");
    item.schema = dfe::StrToSchemaDFe(ws::Atributo(zip, "schema"));
    item.InfZip = zip->Content();
    std::string documento;
    try {
      documento = rtl::GZipDecompress(rtl::DecodeBase64(item.InfZip), dfe::kTamanhoMaximoXml);
    } catch (const rtl::Exception& e) {
      ws::Falhar("Conteúdo do docZip NSU " + rtl::IntToStr(item.NSU) + " inválido: " + e.Message);
    }
    LerDocumentoDecodificado(documento, item);
    const std::string nome = GerarNomeArquivo(item);
    if (!nome.empty()) {
      const std::string pasta = GerarPathDistribuicao(item);
      item.NomeArq = pasta.empty() ? nome : rtl::IncludeTrailingPathDelimiter(pasta) + nome;
    }
  }
}

void TRetDistDFeInt::LerDocumentoDecodificado(const std::string& documento,
                                              TdocZipCollectionItem& item) {
  XML = documento;
  dfe::TRUViXmlDocument doc;
  const dfe::TRUViXmlNode& raiz = ws::CarregarRaiz(doc, documento);
  const std::string nome = raiz.LocalName();
  const std::string proc = rtl::LowerCase(FptpDFe);
  if (nome == "res" + FptpDFe)
    LerResumo(raiz, item);
  else if (nome == "resEvento")
    LerResumoEvento(raiz, item);
  else if (nome == proc + "Proc" || nome == proc + "OSProc" || nome == proc + "SimpProc" ||
           nome == "GTVeProc")
    LerDocumento(raiz, item);
  else if (nome == "procEvento" + FptpDFe)
    LerEvento(raiz, item);
}

void TRetDistDFeInt::LerResumo(const dfe::TRUViXmlNode& raiz, TdocZipCollectionItem& item) const {
  item.XML = ComDeclaracao(raiz);
  TresDFe& r = item.resDFe;
  r.chDFe = ws::Texto(&raiz, "ch" + FptpDFe);
  r.CNPJCPF = ws::CNPJCPF(&raiz);
  r.xNome = ws::Texto(&raiz, "xNome");
  r.IE = ws::Texto(&raiz, "IE");
  r.dhEmi = ws::DataHora(&raiz, "dhEmi");
  r.tpNF = dfe::StrToTipoNFe(ws::Texto(&raiz, "tpNF"));
  r.vNF = rtl::Currency(ws::Decimal(&raiz, "vNF", dfe::tcDe2));
  r.digVal = ws::Texto(&raiz, "digVal");
  r.dhRecbto = ws::DataHora(&raiz, "dhRecbto");
  r.nProt = ws::Texto(&raiz, "nProt");
  r.cSitDFe = dfe::StrToSituacaoDFe(ws::Texto(&raiz, "cSit" + FptpDFe));
}

void TRetDistDFeInt::LerResumoEvento(const dfe::TRUViXmlNode& raiz,
                                     TdocZipCollectionItem& item) const {
  item.XML = ComDeclaracao(raiz);
  TresEvento& r = item.resEvento;
  r.chDFe = ws::Texto(&raiz, "ch" + FptpDFe);
  r.CNPJCPF = ws::CNPJCPF(&raiz);
  r.cOrgao = ws::Inteiro(&raiz, "cOrgao");
  r.dhEvento = ws::DataHora(&raiz, "dhEvento");
  r.tpEvento = TipoEvento(&raiz, FptpDFe);
  r.nSeqEvento = ws::Inteiro(&raiz, "nSeqEvento");
  r.xEvento = ws::Texto(&raiz, "xEvento");
  r.dhRecbto = ws::DataHora(&raiz, "dhRecbto");
  r.nProt = ws::Texto(&raiz, "nProt");
}

void TRetDistDFeInt::LerDocumento(const dfe::TRUViXmlNode& raiz,
                                  TdocZipCollectionItem& item) const {
  item.XML = ComDeclaracao(raiz);
  TresDFe& r = item.resDFe;
  const dfe::TRUViXmlNode* documento = ws::Filho(&raiz, FptpDFe);
  if (FptpDFe == "CTe") {
    if (documento == nullptr) documento = ws::Filho(&raiz, "CTeOS");
    if (documento == nullptr) documento = ws::Filho(&raiz, "CTeSimp");
  }
  const dfe::TRUViXmlNode* inf =
      ws::Filho(documento, FptpDFe == "CTe" ? "infCte" : "inf" + FptpDFe);
  if (inf != nullptr) {
    r.chDFe = rtl::RightStr(ws::Atributo(inf, "Id"), 44);
    if (const dfe::TRUViXmlNode* ide = ws::Filho(inf, "ide")) {
      r.dhEmi = ws::DataHora(ide, "dhEmi");
      if (r.dhEmi == 0) r.dhEmi = ws::Data(ide, "dEmi");
      if (ws::Filho(ide, "tpNF") != nullptr) r.tpNF = dfe::StrToTipoNFe(ws::Texto(ide, "tpNF"));
    }
    if (const dfe::TRUViXmlNode* emit = ws::Filho(inf, "emit")) {
      r.CNPJCPF = ws::CNPJCPF(emit);
      r.xNome = ws::Texto(emit, "xNome");
      r.IE = ws::Texto(emit, "IE");
    }
    if (const dfe::TRUViXmlNode* tot = ws::Filho(ws::Filho(inf, "total"), "ICMSTot"))
      r.vNF = rtl::Currency(ws::Decimal(tot, "vNF", dfe::tcDe2));
    if (const dfe::TRUViXmlNode* prest = ws::Filho(inf, "vPrest"))
      r.vNF = rtl::Currency(ws::Decimal(prest, "vTPrest", dfe::tcDe2));
  }
  if (const dfe::TRUViXmlNode* prot = ws::Filho(ws::Filho(&raiz, "prot" + FptpDFe), "infProt")) {
    r.digVal = ws::Texto(prot, "digVal");
    r.dhRecbto = ws::DataHora(prot, "dhRecbto");
    r.nProt = ws::Texto(prot, "nProt");
    switch (ws::Inteiro(prot, "cStat")) {
      case 100:
        r.cSitDFe = dfe::snAutorizado;
        break;
      case 101:
        r.cSitDFe = dfe::snCancelado;
        break;
      case 110:
        r.cSitDFe = dfe::snDenegado;
        break;
      case 132:
        r.cSitDFe = dfe::snEncerrado;
        break;
      default:
        break;
    }
  }
}

void TRetDistDFeInt::LerEvento(const dfe::TRUViXmlNode& raiz, TdocZipCollectionItem& item) const {
  TprocEvento& r = item.procEvento;
  const dfe::TRUViXmlNode* evento = ws::Filho(&raiz, "evento");
  if (evento == nullptr) evento = ws::Filho(&raiz, "evento" + FptpDFe);
  if (evento != nullptr) {
    item.XML = ComDeclaracao(raiz);
    if (const dfe::TRUViXmlNode* inf = ws::Filho(evento, "infEvento")) {
      r.Id = ws::Atributo(inf, "Id");
      r.cOrgao = ws::Inteiro(inf, "cOrgao");
      r.tpAmb = ws::Ambiente(inf);
      r.CNPJ = ws::CNPJCPF(inf);
      r.chDFe = ws::Texto(inf, "ch" + FptpDFe);
      r.dhEvento = ws::DataHora(inf, "dhEvento");
      r.tpEvento = TipoEvento(inf, FptpDFe);
      r.nSeqEvento = ws::Inteiro(inf, "nSeqEvento");
      r.verEvento = ws::Texto(inf, "verEvento");
      if (const dfe::TRUViXmlNode* det = ws::Filho(inf, "detEvento"))
        LerGrupo_detEvento(*det, r.detEvento);
    }
  }
  // The answer element is named either way; the suffixed one, when present, wins.
  if (const dfe::TRUViXmlNode* ret = ws::Filho(&raiz, "retEvento"))
    LerGrupo_retEvento(*ret, r.RetinfEvento);
  if (const dfe::TRUViXmlNode* ret = ws::Filho(&raiz, "retEvento" + FptpDFe))
    LerGrupo_retEvento(*ret, r.RetinfEvento);
}

void TRetDistDFeInt::LerGrupo_detEvento(const dfe::TRUViXmlNode& det,
                                        TprocEvento_DetEvento& d) const {
  d.versao = ws::Atributo(&det, "versao");
  d.nProt = ws::Texto(&det, "nProt");
  d.xJust = ws::Texto(&det, "xJust");
  d.xCorrecao = ws::Texto(&det, "xCorrecao");
  d.descEvento = ws::Texto(&det, "descEvento");
  d.tpAutor = ws::Inteiro(&det, "tpAutor");
  d.verAplic = ws::Texto(&det, "verAplic");
  if (const dfe::TRUViXmlNode* cte = ws::Filho(&det, "CTe")) {
    d.CTe.chCTe = ws::Texto(cte, "chCTe");
    d.CTe.modal = dfe::StrToModal(ws::Texto(cte, "modal"));
    d.CTe.dhEmi = ws::DataHora(cte, "dhEmi");
    d.CTe.nProt = ws::Texto(cte, "nProt");
    d.CTe.dhRecbto = ws::DataHora(cte, "dhRecbto");
  }
  if (const dfe::TRUViXmlNode* emit = ws::Filho(&det, "emit")) {
    d.emit.CNPJ = ws::Texto(emit, "CNPJ");
    d.emit.IE = ws::Texto(emit, "IE");
    d.emit.xNome = ws::Texto(emit, "xNome");
  }
  d.itensAverbados.Clear();
  for (const dfe::TRUViXmlNode* it : det.Childrens().FindAllAnyNs("itensAverbados")) {
    TitensAverbadosCollectionItem& item = d.itensAverbados.New();
    item.dhEmbarque = ws::DataHora(it, "dhEmbarque");
    item.dhAverbacao = ws::DataHora(it, "dhAverbacao");
    item.nDue = ws::Texto(it, "nDue");
    item.nItem = ws::Inteiro(it, "nItem");
    item.nItemDue = ws::Inteiro(it, "nItemDue");
    item.qItem = ws::Decimal(it, "qItem", dfe::tcDe4);
    item.motAlteracao = ws::Inteiro(it, "motAlteracao");
  }
}

void TRetDistDFeInt::LerGrupo_retEvento(const dfe::TRUViXmlNode& ret,
                                        TprocEvento_RetInfEvento& r) const {
  const dfe::TRUViXmlNode* inf = ws::Filho(&ret, "infEvento");
  if (inf == nullptr) return;
  r.Id = ws::Atributo(inf, "Id");
  r.tpAmb = ws::Ambiente(inf);
  r.verAplic = ws::Texto(inf, "verAplic");
  r.cOrgao = ws::Inteiro(inf, "cOrgao");
  r.cStat = ws::Inteiro(inf, "cStat");
  r.xMotivo = ws::Texto(inf, "xMotivo");
  r.chDFe = ws::Texto(inf, "ch" + FptpDFe);
  r.tpEvento = TipoEvento(inf, FptpDFe);
  r.xEvento = ws::Texto(inf, "xEvento");
  r.nSeqEvento = ws::Inteiro(inf, "nSeqEvento");
  r.CNPJDest = ws::Texto(inf, "CNPJDest");
  r.dhRegEvento = ws::DataHora(inf, "dhRegEvento");
  r.nProt = ws::Texto(inf, "nProt");
}

std::string TRetDistDFeInt::GerarPathDistribuicao(const TdocZipCollectionItem& item) const {
  if (FOwner == nullptr) return {};
  dfe::TArquivosConf& arquivos = FOwner->Configuracoes().Arquivos();
  switch (item.schema) {
    case dfe::schresNFe:
    case dfe::schprocNFe:
    case dfe::schprocCTe:
    case dfe::schprocCTeOS:
    case dfe::schprocMDFe:
    case dfe::schprocGTVe:
    case dfe::schprocCTeSimp:
      return arquivos.GetPathDownload(item.resDFe.xNome, item.resDFe.CNPJCPF, item.resDFe.IE,
                                      item.resDFe.dhEmi);
    case dfe::schresEvento:
      return arquivos.GetPathDownloadEvento(item.resEvento.tpEvento, item.resDFe.xNome,
                                            item.resEvento.CNPJCPF, item.resDFe.IE,
                                            item.resEvento.dhEvento);
    case dfe::schprocEventoNFe:
    case dfe::schprocEventoCTe:
    case dfe::schprocEventoMDFe:
      return arquivos.GetPathDownloadEvento(item.procEvento.tpEvento, item.resDFe.xNome,
                                            item.procEvento.CNPJ, item.resDFe.IE,
                                            item.procEvento.dhEvento);
    default:
      return {};
  }
}

std::string TRetDistDFeInt::GerarNomeArquivo(const TdocZipCollectionItem& item) const {
  const std::string chave = Seguro(item.resDFe.chDFe);
  const std::string evento = Seguro(dfe::ChaveSemPrefixo(item.procEvento.Id));
  switch (item.schema) {
    case dfe::schresNFe:
      return ComSufixo(chave, "-resNFe.xml");
    case dfe::schresEvento: {
      const std::string chaveEvento = Seguro(item.resEvento.chDFe);
      if (chaveEvento.empty()) return {};
      return rtl::OnlyNumber(dfe::TipoEventoToStr(item.resEvento.tpEvento) + chaveEvento +
                             rtl::IntToStrZero(item.resEvento.nSeqEvento, 2)) +
             "-resEventoNFe.xml";
    }
    case dfe::schprocNFe:
      return ComSufixo(chave, "-nfe.xml");
    case dfe::schprocEventoNFe:
      return ComSufixo(evento, "-procEventoNFe.xml");
    case dfe::schprocCTe:
    case dfe::schprocCTeOS:
    case dfe::schprocGTVe:
    case dfe::schprocCTeSimp:
      return ComSufixo(chave, "-cte.xml");
    case dfe::schprocEventoCTe:
      return ComSufixo(evento, "-procEventoCTe.xml");
    case dfe::schprocMDFe:
      return ComSufixo(chave, "-mdfe.xml");
    case dfe::schprocEventoMDFe:
      return ComSufixo(evento, "-procEventoMDFe.xml");
    default:
      return {};
  }
}

void TRetDistDFeInt::CarregarArquivo(const std::string& CaminhoArquivo) {
  std::string bytes = rtl::ReadFileBytes(CaminhoArquivo);
  if (rtl::StartsStr("\xEF\xBB\xBF", bytes)) bytes.erase(0, 3);
  XmlRetorno = rtl::DecodeAnsiFallback(bytes);
}

bool TRetDistDFeInt::LerXMLFromFile(const std::string& CaminhoArquivo, const std::string& AtpDFe) {
  FptpDFe = AtpDFe;
  CarregarArquivo(CaminhoArquivo);
  const bool lido = LerXml();
  if (FOwner != nullptr && FOwner->Configuracoes().Arquivos().Salvar())
    for (const TdocZipCollectionItem& item : docZip)
      if (!item.XML.empty() && !item.NomeArq.empty()) FOwner->Gravar(item.NomeArq, item.XML);
  return lido;
}

}  // namespace nfe
