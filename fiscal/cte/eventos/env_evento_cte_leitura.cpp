// The readers of the event request: from an event XML (file or text) through the answer
// reader, and from the event INI.
#include <string_view>

#include "fiscal/core/conversao.h"
#include "fiscal/core/lib_xml2_ext.h"
#include "fiscal/cte/eventos/env_evento_cte.h"
#include "fiscal/cte/eventos/eventos_internal.h"
#include "fiscal/cte/eventos/ret_evento_cte.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/strings.h"

namespace cte {

namespace {

constexpr std::string_view kBOM = "\xEF\xBB\xBF";

std::string LetrasEDigitosLeitura(const std::string& s) { return rtl::UpperCase(rtl::OnlyAlphaNum(s)); }

}  // namespace

// ---- XML ---------------------------------------------------------------------------------

bool TEventoCTe::LerXML(const std::string& caminhoArquivo) {
  if (!rtl::FileExists(caminhoArquivo))
    throw rtl::EFOpenError("Arquivo: " + caminhoArquivo + " não encontrado.");
  dfe::VerificarTamanhoXml(static_cast<std::size_t>(rtl::FileSize(caminhoArquivo)));
  const std::string bytes = rtl::ReadFileBytes(caminhoArquivo);
  // A file that declares UTF-8 goes as it is: the parser refuses bytes that are not.
  const bool utf8 = rtl::LowerCase(bytes.substr(0, 60)).find("utf-8") != std::string::npos;
  return LerXMLFromString(utf8 || rtl::IsValidUTF8(bytes) ? bytes : rtl::Cp1252ToUtf8(bytes));
}

bool TEventoCTe::LerXMLFromString(const std::string& xml) {
  dfe::VerificarTamanhoXml(xml.size());
  TRetEventoCTe r;
  r.XmlRetorno = xml.starts_with(kBOM) ? xml.substr(kBOM.size()) : xml;
  const bool lido = r.LerXml();

  TInfEventoCollectionItem& item = evento_.New();
  item.XML = xml;
  TInfEvento& e = item.InfEvento;
  const TInfEvento& o = r.InfEvento;
  e.Id = o.Id;
  e.SetcOrgao(o.cOrgao());
  e.tpAmb = o.tpAmb;
  e.CNPJ = o.CNPJ;
  e.chCTe = o.chCTe;
  e.dhEvento = o.dhEvento;
  e.dhEventoFuso = o.dhEventoFuso;
  e.tpEvento = o.tpEvento;
  e.nSeqEvento = o.nSeqEvento;
  e.versaoEvento = o.versaoEvento;

  TDetEvento& d = e.detEvento;
  const TDetEvento& od = o.detEvento;
  d.descEvento = od.descEvento;
  d.nProt = od.nProt;
  d.xJust = od.xJust;
  d.vICMS = od.vICMS;
  d.vICMSST = od.vICMSST;
  d.vTPrest = od.vTPrest;
  d.vCarga = od.vCarga;
  d.toma = od.toma;
  d.UF = od.UF;
  d.CNPJCPF = od.CNPJCPF;
  d.IE = od.IE;
  d.modal = od.modal;
  d.UFIni = od.UFIni;
  d.UFFim = od.UFFim;
  // The EPEC's issue date and the multimodal register are written by the request, so they
  // come back with it.
  d.dhEmi = od.dhEmi;
  d.dhEmiFuso = od.dhEmiFuso;
  d.xRegistro = od.xRegistro;
  d.SetxCondUso("");
  d.xOBS = od.xOBS;
  d.dhEntrega = od.dhEntrega;
  d.dhEntregaFuso = od.dhEntregaFuso;
  d.nDoc = od.nDoc;
  d.xNome = od.xNome;
  d.latitude = od.latitude;
  d.longitude = od.longitude;
  d.hashEntrega = od.hashEntrega;
  d.dhHashEntrega = od.dhHashEntrega;
  d.dhHashEntregaFuso = od.dhHashEntregaFuso;
  d.nProtCE = od.nProtCE;
  d.nProtIE = od.nProtIE;
  d.dhTentativaEntrega = od.dhTentativaEntrega;
  d.dhTentativaEntregaFuso = od.dhTentativaEntregaFuso;
  d.nTentativa = od.nTentativa;
  d.tpMotivo = od.tpMotivo;
  d.xJustMotivo = od.xJustMotivo;
  d.hashTentativaEntrega = od.hashTentativaEntrega;
  d.dhHashTentativaEntrega = od.dhHashTentativaEntrega;
  d.dhHashTentativaEntregaFuso = od.dhHashTentativaEntregaFuso;
  d.pgto.nPag = od.pgto.nPag;
  d.pgto.idTransacao = od.pgto.idTransacao;
  d.pgto.tpMeioPgto = od.pgto.tpMeioPgto;
  d.pgto.CNPJReceb = LetrasEDigitosLeitura(od.pgto.CNPJReceb);
  d.pgto.CNPJBasePSP = LetrasEDigitosLeitura(od.pgto.CNPJBasePSP);
  d.nProtVincPgto = od.nProtVincPgto;
  for (const TInfCorrecaoCollectionItem& c : od.infCorrecao) d.infCorrecao.Add(c);
  for (const TInfGTVCollectionItem& g : od.infGTV) d.infGTV.Add(g);

  if (r.retEvento.Count() > 0) {
    const TRetInfEvento& ret = r.retEvento.Items(0).RetInfEvento;
    TRetInfEvento& destino = item.RetInfEvento;
    const std::string nomeArquivo = destino.NomeArquivo;
    destino = ret;
    destino.NomeArquivo = nomeArquivo;
  }
  for (const TInfEntregaCollectionItem& ch : od.infEntrega) d.infEntrega.Add(ch);

  item.signature.URI = r.signature.URI;
  item.signature.DigestValue = r.signature.DigestValue;
  item.signature.SignatureValue = r.signature.SignatureValue;
  item.signature.X509Certificate = r.signature.X509Certificate;
  return lido;
}

// ---- INI ---------------------------------------------------------------------------------

namespace {

std::string Numerada(const std::string& prefixo, int n, int digitos) {
  std::string s = std::to_string(n);
  if (static_cast<int>(s.size()) < digitos) s.insert(0, digitos - s.size(), '0');
  return prefixo + s;
}

class TLeitorIni {
public:
  explicit TLeitorIni(const rtl::TMemIniFile& ini) : ini_(ini) {}

  std::string S(const std::string& sec, const char* chave, const char* padrao = "") const {
    return ini_.ReadString(sec, chave, padrao);
  }
  int64_t I(const std::string& sec, const char* chave, int64_t padrao = 0) const {
    return eventos::LerInteiro(S(sec, chave), padrao);
  }
  rtl::Currency M(const std::string& sec, const char* chave) const {
    return eventos::LerMoeda(S(sec, chave));
  }
  double D(const std::string& sec, const char* chave) const {
    return eventos::LerNumero(S(sec, chave));
  }
  rtl::TDateTime DH(const std::string& sec, const char* chave) const {
    return eventos::LerDataHora(S(sec, chave));
  }
  // A numbered series goes on while its marker key holds something other than "FIM".
  bool Continua(const std::string& sec, const char* marcador) const {
    const std::string v = S(sec, marcador);
    return !v.empty() && v != "FIM";
  }

  void Evento(const std::string& sec, TInfEvento& e) const {
    bool ok = false;
    e.chCTe = S(sec, "chCTe");
    e.SetcOrgao(static_cast<int>(I(sec, "cOrgao")));
    e.CNPJ = S(sec, "CNPJ");
    e.dhEvento = DH(sec, "dhEvento");
    e.tpEvento = StrToTpEventoCTe(ok, S(sec, "tpEvento"));
    e.nSeqEvento = static_cast<int>(I(sec, "nSeqEvento", 1));
    TDetEvento& d = e.detEvento;
    d.SetxCondUso("");
    d.xJust = S(sec, "xJust");
    d.nProt = S(sec, "nProt");
    d.nProtCE = S(sec, "nProtCE");
    d.nProtIE = S(sec, "nProtIE");

    switch (e.tpEvento) {
      case dfe::teCCe:
        Correcoes(d);
        break;
      case dfe::teEPEC:
        d.vICMS = M(sec, "vICMS");
        d.vICMSST = M(sec, "vICMSST");
        d.vTPrest = M(sec, "vTPrest");
        d.vCarga = M(sec, "vCarga");
        d.modal = dfe::StrToModalPcn(ok, S(sec, "modal", "01"));
        d.UFIni = S(sec, "UFIni");
        d.UFFim = S(sec, "UFFim");
        d.dhEmi = DH(sec, "dhEmi");
        // One taker section serves every EPEC of the INI.
        d.toma = StrToTpTomador(ok, S("TOMADOR", "toma", "1"));
        d.UF = S("TOMADOR", "UF");
        d.CNPJCPF = S("TOMADOR", "CNPJCPF");
        d.IE = S("TOMADOR", "IE");
        break;
      case dfe::teMultiModal:
        d.xRegistro = S(sec, "xRegistro");
        d.nDoc = S(sec, "nDoc");
        break;
      case dfe::tePrestDesacordo:
        d.xOBS = S(sec, "xObs");
        break;
      case dfe::teGTV:
        Documentos(d);
        break;
      case dfe::teComprEntrega:
        d.nProt = S(sec, "nProt");
        d.UF = S(sec, "UF");
        d.dhEntrega = DH(sec, "dhEntrega");
        d.nDoc = S(sec, "nDoc");
        d.xNome = S(sec, "xNome");
        d.latitude = D(sec, "latitude");
        d.longitude = D(sec, "longitude");
        d.hashEntrega = S(sec, "hashEntrega");
        d.dhHashEntrega = DH(sec, "dhHashEntrega");
        Chaves(d);
        break;
      case dfe::teCancPrestDesacordo:
        d.nProt = S(sec, "nProt");
        break;
      case dfe::teInsucessoEntregaCTe:
        d.nProt = S(sec, "nProt");
        d.dhTentativaEntrega = DH(sec, "dhTentativaEntrega");
        d.nTentativa = static_cast<int>(I(sec, "nTentativa"));
        d.tpMotivo = StrToTpMotivoCTe(ok, S(sec, "tpMotivo", "1"));
        d.xJustMotivo = S(sec, "xJustMotivo");
        d.latitude = D(sec, "latitude");
        d.longitude = D(sec, "longitude");
        d.hashTentativaEntrega = S(sec, "hashTentativaEntrega");
        d.dhHashTentativaEntrega = DH(sec, "dhHashTentativaEntrega");
        Chaves(d);
        break;
      case dfe::teVinculoPgto:
        d.pgto.nPag = static_cast<int>(I(sec, "nPag"));
        d.pgto.idTransacao = S(sec, "idTransacao");
        d.pgto.tpMeioPgto = S(sec, "tpMeioPgto");
        d.pgto.CNPJReceb = LetrasEDigitosLeitura(S(sec, "CNPJReceb"));
        d.pgto.CNPJBasePSP = LetrasEDigitosLeitura(S(sec, "CNPJBasePSP"));
        break;
      case dfe::teCancVinculoPgto:
        d.nProtVincPgto = S(sec, "nProtVincPgto");
        break;
      default:
        break;
    }
  }

private:
  void Correcoes(TDetEvento& d) const {
    d.infCorrecao.Clear();
    for (int k = 1;; ++k) {
      const std::string sec = Numerada("DETEVENTO", k, 3);
      if (!Continua(sec, "grupoAlterado")) break;
      TInfCorrecaoCollectionItem& c = d.infCorrecao.New();
      c.grupoAlterado = S(sec, "grupoAlterado");
      c.campoAlterado = S(sec, "campoAlterado");
      c.valorAlterado = S(sec, "valorAlterado");
      c.nroItemAlterado = static_cast<int>(I(sec, "nroItemAlterado"));
    }
  }

  void Chaves(TDetEvento& d) const {
    d.infEntrega.Clear();
    for (int k = 1;; ++k) {
      const std::string sec = Numerada("infEntrega", k, 4);
      if (!Continua(sec, "chNFe")) break;
      d.infEntrega.New().chNFe = S(sec, "chNFe");
    }
  }

  // The party of a GTV document; false when its section has no CNPJCPF.
  bool Parte(const std::string& sec, TInfRemDest& parte) const {
    const std::string documento = S(sec, "CNPJCPF");
    if (documento.empty()) return false;
    parte.CNPJCPF = documento;
    parte.IE = S(sec, "IE");
    parte.UF = S(sec, "UF");
    parte.xNome = S(sec, "xNome");
    return true;
  }

  void Documentos(TDetEvento& d) const {
    d.infGTV.Clear();
    for (int j = 1;; ++j) {
      const std::string sec = Numerada("infGTV", j, 3);
      if (!Continua(sec, "nDoc")) break;
      TInfGTVCollectionItem& doc = d.infGTV.New();
      doc.nDoc = S(sec, "nDoc");
      doc.id = S(sec, "id");
      doc.serie = S(sec, "serie");
      doc.subserie = S(sec, "subserie");
      doc.dEmi = DH(sec, "dEmi");
      doc.nDV = static_cast<int>(I(sec, "nDV"));
      doc.qCarga = M(sec, "qCarga");
      doc.placa = S(sec, "placa");
      doc.UF = S(sec, "UF");
      doc.RNTRC = S(sec, "RNTRC");
      doc.infEspecie.Clear();
      for (int k = 1;; ++k) {
        const std::string esp = Numerada(Numerada("infEspecie", j, 3), k, 3);
        if (!Continua(esp, "tpEspecie")) break;
        bool ok = false;
        TInfEspecieCollectionItem& e = doc.infEspecie.New();
        e.tpEspecie = StrToEspecie(ok, S(esp, "tpEspecie"));
        e.vEspecie = M(esp, "vEspecie");
      }
      // A document without its sender or recipient ends the series there.
      if (!Parte(Numerada("rem", j, 3), doc.rem)) break;
      if (!Parte(Numerada("dest", j, 3), doc.dest)) break;
    }
  }

  const rtl::TMemIniFile& ini_;
};

bool Contem(const std::string& texto, char c) { return texto.find(c) != std::string::npos; }

}  // namespace

bool TEventoCTe::LerFromIni(const std::string& iniOuArquivo) {
  std::string texto;
  if (Contem(iniOuArquivo, '[') && Contem(iniOuArquivo, ']') && Contem(iniOuArquivo, '=')) {
    texto = iniOuArquivo;
  } else if (!iniOuArquivo.empty() && iniOuArquivo.size() < 255 &&
             !(Contem(iniOuArquivo, '<') && Contem(iniOuArquivo, '>')) &&
             !(Contem(iniOuArquivo, '{') && Contem(iniOuArquivo, '}'))) {
    if (!rtl::FileExists(iniOuArquivo))
      throw EventoException("Arquivo: " + iniOuArquivo + " não encontrado.");
    texto = rtl::DecodeAnsiFallback(rtl::ReadFileBytes(iniOuArquivo));
  } else {
    throw EventoException("String INI informada não é válida.");
  }
  rtl::TMemIniFile ini;
  ini.SetText(texto);
  const TLeitorIni leitor(ini);

  evento_.Clear();
  idLote_ = leitor.I("EVENTO", "idLote");
  for (int n = 1;; ++n) {
    const std::string sec = Numerada("EVENTO", n, 3);
    if (!leitor.Continua(sec, "chCTe")) break;
    leitor.Evento(sec, evento_.New().InfEvento);
  }
  return true;
}

}  // namespace cte
