// The event request read from INI text: [EVENTO] idLote, [EVENTO001]... one event each, and
// the included documents, trips and payments in sections without an event number, which
// every event of the text therefore shares.
#include "fiscal/mdfe/eventos/evento_mdfe.h"

#include "fiscal/mdfe/ini/mdfe_ini_internal.h"
#include "platform/rtl/files.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace mdfe {

namespace {

constexpr const char* kFimEventoMdfeIni = "FIM";

bool ContemEventoMdfeIni(const std::string& texto, char c) { return texto.find(c) != std::string::npos; }

class TLeitorIni {
public:
  explicit TLeitorIni(const rtl::TMemIniFile& ini) : ini_(ini) {}

  std::string S(const std::string& sec, const char* chave, const std::string& padrao = "") const {
    return ini_.ReadString(sec, chave, padrao);
  }
  int I(const std::string& sec, const char* chave, int padrao = 0) const {
    int v = 0;
    return rtl::TryStrToInt(rtl::Trim(S(sec, chave)), v) ? v : padrao;
  }
  // "," and "." both mark decimals; with both, the last one counts. Not a number: 0.
  double F(const std::string& sec, const char* chave) const {
    const std::string t = rtl::Trim(S(sec, chave));
    const std::size_t ultimo = t.find_last_of(".,");
    std::string n;
    for (std::size_t i = 0; i < t.size(); ++i) {
      if (t[i] == '.' || t[i] == ',') {
        if (i == ultimo) n += '.';
      } else {
        n += t[i];
      }
    }
    double v = 0;
    static const rtl::TFormatSettings kPonto = rtl::TFormatSettings::Invariant();
    return rtl::TryStrToFloat(n, v, kPonto) ? v : 0;
  }
  // "0" or empty: no date; the date separator is whichever of "/", "-", "." the text holds.
  rtl::TDateTime D(const std::string& sec, const char* chave) const {
    const std::string t = rtl::Trim(S(sec, chave, "0"));
    if (t.empty() || t == "0") return 0;
    rtl::TDateTime iso = 0;
    if (rtl::TryISO8601ToDate(t, iso)) return iso;
    rtl::TFormatSettings fs = rtl::DefaultFormatSettings();
    for (const char sep : {'/', '-', '.'})
      if (ContemEventoMdfeIni(t.substr(0, t.find(' ')), sep)) {
        fs.DateSeparator = sep;
        break;
      }
    return rtl::StrToDateTime(t, fs);
  }
  bool Existe(const std::string& sec) const { return ini_.SectionExists(sec); }

  void Pagamentos(TinfPagCollection& pags) const {
    pags.Clear();
    for (int k = 1;; ++k) {
      const std::string sec = ini::Numerada("infPag", k, 3);
      const std::string id = S(sec, "idEstrangeiro", kFimEventoMdfeIni);
      if (S(sec, "CNPJCPF", id) == kFimEventoMdfeIni) break;
      TinfPagCollectionItem& p = pags.New();
      bool ok = false;
      p.xNome = S(sec, "xNome");
      p.idEstrangeiro = S(sec, "idEstrangeiro");
      if (p.idEstrangeiro.empty()) p.CNPJCPF = S(sec, "CNPJCPF");
      p.vContrato = F(sec, "vContrato");
      p.vAdiant = F(sec, "vAdiant");
      p.indPag = StrToIndPag(ok, S(sec, "indPag", "0"));
      p.indAntecipaAdiant = dfe::StrToIndicador(S(sec, "indAntecipaAdiant", "0"));
      p.tpAntecip = StrTotpAntecip(ok, S(sec, "tpAntecip"));
      const std::string k3 = ini::Numerada("", k, 3);
      for (int m = 1;; ++m) {
        const std::string sc = "Comp" + k3 + ini::Numerada("", m, 3);
        if (S(sc, "vComp", kFimEventoMdfeIni) == kFimEventoMdfeIni) break;
        TCompCollectionItem& c = p.Comp.New();
        c.tpComp = StrToComp(ok, S(sc, "tpComp", "01"));
        c.vComp = F(sc, "vComp");
        c.xComp = S(sc, "xComp");
      }
      if (p.indPag == ipPrazo)
        for (int m = 1;; ++m) {
          const std::string sp = "infPrazo" + k3 + ini::Numerada("", m, 3);
          if (S(sp, "vParcela", kFimEventoMdfeIni) == kFimEventoMdfeIni) break;
          TInfPrazoCollectionItem& z = p.infPrazo.New();
          z.nParcela = I(sp, "nParcela", 1);
          z.dVenc = D(sp, "dVenc");
          z.vParcela = F(sp, "vParcela");
        }
      const std::string sb = "infBanc" + k3;
      if (Existe(sb)) {
        p.infBanc.PIX = S(sb, "PIX");
        if (p.infBanc.PIX.empty()) p.infBanc.CNPJIPEF = S(sb, "CNPJIPEF");
        if (p.infBanc.PIX.empty() && p.infBanc.CNPJIPEF.empty()) {
          p.infBanc.codBanco = S(sb, "codBanco");
          p.infBanc.codAgencia = S(sb, "codAgencia");
        }
      }
    }
  }

  void Evento(const std::string& sec, TInfEvento& e) const {
    bool ok = false;
    e.chMDFe = S(sec, "chMDFe");
    e.SetcOrgao(I(sec, "cOrgao"));
    e.CNPJCPF = S(sec, "CNPJCPF");
    e.dhEvento = D(sec, "dhEvento");
    e.tpEvento = StrToTpEventoMDFe(ok, S(sec, "tpEvento"));
    e.nSeqEvento = I(sec, "nSeqEvento", 1);
    TDetEvento& d = e.detEvento;
    d.xJust = S(sec, "xJust");
    d.nProt = S(sec, "nProt");
    d.dtEnc = D(sec, "dtEnc");
    d.cUF = I(sec, "cUF");
    d.cMun = I(sec, "cMun");
    d.xNome = S(sec, "xNome");
    d.CPF = S(sec, "CPF");
    d.indEncPorTerceiro = dfe::StrToIndicador(S(sec, "indEncPorTerceiro", "0"));
    d.cMunCarrega = I(sec, "cMunCarrega");
    d.xMunCarrega = S(sec, "xMunCarrega");
    d.infDoc.Clear();
    for (int j = 1;; ++j) {
      const std::string sd = ini::Numerada("infDoc", j, 4);
      const std::string ch = S(sd, "chNFe", kFimEventoMdfeIni);
      if (ch == kFimEventoMdfeIni || ch.empty()) break;
      TInfDocCollectionItem& doc = d.infDoc.New();
      doc.chNFe = ch;
      doc.cMunDescarga = I(sd, "cMunDescarga");
      doc.xMunDescarga = S(sd, "xMunDescarga");
    }
    if (Existe("infViagens")) {
      d.infViagens.qtdViagens = I("infViagens", "qtdViagens");
      d.infViagens.nroViagem = I("infViagens", "nroViagem");
    }
    if (Existe("infPag001")) Pagamentos(d.infPag);
  }

private:
  const rtl::TMemIniFile& ini_;
};

}  // namespace

bool TEventoMDFe::LerFromIni(const std::string& iniOuArquivo) {
  std::string texto;
  if (ContemEventoMdfeIni(iniOuArquivo, '[') && ContemEventoMdfeIni(iniOuArquivo, ']') && ContemEventoMdfeIni(iniOuArquivo, '=')) {
    texto = iniOuArquivo;
  } else if (!iniOuArquivo.empty() && iniOuArquivo.size() < 255 && !ContemEventoMdfeIni(iniOuArquivo, '<')) {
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
  idLote_ = ini.ReadInt64("EVENTO", "idLote", 0);
  for (int n = 1;; ++n) {
    const std::string sec = ini::Numerada("EVENTO", n, 3);
    const std::string ch = ini.ReadString(sec, "chMDFe", kFimEventoMdfeIni);
    if (ch == kFimEventoMdfeIni || ch.empty()) break;
    leitor.Evento(sec, evento_.New().InfEvento);
  }
  return true;
}

}  // namespace mdfe
