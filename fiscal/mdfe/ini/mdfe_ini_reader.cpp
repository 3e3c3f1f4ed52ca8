#include "fiscal/mdfe/ini/mdfe_ini.h"

#include <cctype>

#include "fiscal/core/dfe_util.h"
#include "fiscal/mdfe/ini/mdfe_ini_internal.h"
#include "fiscal/mdfe/model/mdfe.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace mdfe {

namespace {

using ini::Numerada;

constexpr const char* kFim = "FIM";

bool Contem(const std::string& s, char c) { return s.find(c) != std::string::npos; }

// "\x" and two hexadecimal digits become the character of that code.
std::string DecodificarEscapes(const std::string& s) {
  std::string r;
  r.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 3 < s.size() + 0 && (s[i + 1] == 'x' || s[i + 1] == 'X') &&
        std::isxdigit(static_cast<unsigned char>(s[i + 2])) &&
        std::isxdigit(static_cast<unsigned char>(s[i + 3]))) {
      r += static_cast<char>(std::stoi(s.substr(i + 2, 2), nullptr, 16));
      i += 3;
    } else {
      r += s[i];
    }
  }
  return r;
}

template <class E>
E TabelaMdfeIniReader(E (*converter)(bool&, const std::string&), const std::string& texto) {
  bool ok = false;
  return converter(ok, texto);
}

class TLeitor {
public:
  TLeitor(const rtl::TMemIniFile& ini, TMDFe& m, const TMDFeIniReader& r) : ini_(ini), m_(m), r_(r) {}

  std::string S(const std::string& s, const std::string& k, const std::string& def = "") const {
    return ini_.ReadString(s, k, def);
  }
  int I(const std::string& s, const std::string& k, int def = 0) const {
    return ini_.ReadInteger(s, k, def);
  }
  // Every "." and "," counts as a separator; of several, only the last one is the decimal
  // mark. Empty or not a number: 0.
  double F(const std::string& s, const std::string& k) const {
    std::string t = rtl::Trim(S(s, k));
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
  // "0" or empty: not set. The date separator is whichever of "/", "-" or "." the text
  // holds; a time after a blank is accepted; anything else raises EConvertError.
  double D(const std::string& s, const std::string& k) const {
    const std::string t = rtl::Trim(S(s, k, "0"));
    if (t.empty() || t == "0") return 0;
    rtl::TFormatSettings fs = rtl::DefaultFormatSettings();
    for (const char sep : {'/', '-', '.'})
      if (Contem(t.substr(0, t.find(' ')), sep)) {
        fs.DateSeparator = sep;
        break;
      }
    return rtl::StrToDateTime(t, fs);
  }
  bool Continua(const std::string& s, const std::string& k, bool fimNoVazio = false) const {
    const std::string v = S(s, k, kFim);
    return v != kFim && !(fimNoVazio && v.empty());
  }
  // Items 1, 2, ... up to the greatest number of the width, while the section holds its
  // marker; each read into a new item of the list.
  template <class L, class F>
  void LerLista(const std::string& prefixo, int largura, const char* marcador, L& lista, F&& ler,
                bool fimNoVazio = false) {
    for (int i = 1; i <= ini::MaximoDaLargura(largura); ++i) {
      const std::string sec = Numerada(prefixo, i, largura);
      if (!Continua(sec, marcador, fimNoVazio)) break;
      ler(sec, lista.New());
    }
  }

  void Tudo() {
    m_.infMDFe.versao = dfe::LerVersaoLayout(
        [&] {
          const std::string v = rtl::Trim(S("infMDFe", "versao", VersaoMDFeToStr(r_.VersaoDF)));
          return v.empty() ? std::string("0") : v;
        }());
    Ide();
    Emit();
    m_.Ide.cUF = I("ide", "cUF", dfe::BuscarCodigoUF(m_.emit.enderEmit.UF));
    switch (m_.Ide.modal) {
      case moRodoviario: Rodo(); break;
      case moAereo: Aereo(); break;
      case moAquaviario: Aquav(); break;
      case moFerroviario: Ferrov(); break;
    }
    Documentos();
    Fechamento();
  }

private:
  void Ide() {
    TIde& ide = m_.Ide;
    const std::string s = "ide";
    ide.tpEmit = TabelaMdfeIniReader(StrToTpEmitenteMDFe, S(s, "tpEmit", "1"));
    ide.modelo = S(s, "mod", "58");
    ide.serie = I(s, "serie", 1);
    ide.nMDF = I(s, "nMDF");
    ide.cMDF = I(s, "cMDF");
    ide.modal = TabelaMdfeIniReader(StrToModalMDFe, S(s, "modal", "1"));
    ide.dhEmi = D(s, "dhEmi");
    ide.tpEmis = dfe::StrToTipoEmissao(S(s, "tpEmis", rtl::IntToStr(r_.tpEmis)));
    ide.procEmi = dfe::StrToProcessoEmissao(S(s, "procEmi", "0"));
    ide.verProc = S(s, "verProc", "RUViMDFe");
    ide.UFIni = S(s, "UFIni");
    ide.UFFim = S(s, "UFFim");
    ide.dhIniViagem = D(s, "dhIniViagem");
    ide.tpTransp = TabelaMdfeIniReader(StrToTransportadorMDFe, S(s, "tpTransp", "1"));
    ide.indCanalVerde = dfe::StrToIndicador(S(s, "indCanalVerde", "0"));
    ide.indCarregaPosterior = dfe::StrToIndicador(S(s, "indCarregaPosterior", "0"));
    LerLista("CARR", 3, "xMunCarrega", ide.infMunCarrega,
             [&](const std::string& sec, auto& c) {
      c.cMunCarrega = I(sec, "cMunCarrega");
      c.xMunCarrega = S(sec, "xMunCarrega");
    }, true);
    LerLista("PERC", 3, "UFPer", ide.infPercurso,
             [&](const std::string& sec, auto& item) {
      item.UFPer = S(sec, "UFPer");
    }, true);
  }

  void Emit() {
    Temit& e = m_.emit;
    TenderEmit& d = e.enderEmit;
    const std::string s = "emit";
    e.CNPJCPF = S(s, "CNPJCPF", S(s, "CNPJ"));
    e.IE = S(s, "IE");
    e.xNome = S(s, "xNome");
    e.xFant = S(s, "xFant");
    d.xLgr = S(s, "xLgr");
    d.nro = S(s, "nro");
    d.xCpl = S(s, "xCpl");
    d.xBairro = S(s, "xBairro");
    d.cMun = I(s, "cMun");
    d.xMun = S(s, "xMun");
    d.CEP = I(s, "CEP");
    d.UF = S(s, "UF");
    d.fone = S(s, "fone");
    d.email = S(s, "email");
  }

  void Prop(const std::string& s, Tprop& p, const std::string& ieDefault) {
    p.CNPJCPF = S(s, "CNPJCPF");
    p.RNTRC = S(s, "RNTRC");
    p.xNome = S(s, "xNome");
    p.IE = S(s, "IE", ieDefault);
    p.UF = S(s, "UFProp");
    p.tpProp = dfe::StrToTpProp(S(s, "tpProp", "0"));
  }

  // The list of contracting parties and of payments ends when both CNPJCPF and
  // idEstrangeiro are absent.
  bool ContinuaParte(const std::string& sec) const {
    return S(sec, "CNPJCPF", S(sec, "idEstrangeiro", kFim)) != kFim;
  }

  void Rodo() {
    Trodo& r = m_.rodo;
    TinfANTT& a = r.infANTT;
    const int max3 = ini::MaximoDaLargura(3);
    r.codAgPorto = S("Rodo", "codAgPorto");
    a.RNTRC = S("infANTT", "RNTRC");
    LerLista("infCIOT", 3, "CNPJCPF", a.infCIOT,
             [&](const std::string& sec, auto& c) {
      c.CIOT = S(sec, "CIOT");
      c.CNPJCPF = S(sec, "CNPJCPF");
    });
    a.valePed.categCombVeic = TabelaMdfeIniReader(StrTocategCombVeic, S("valePed", "categCombVeic"));
    for (int i = 1; i <= max3; ++i) {
      std::string sec = Numerada("disp", i, 3);
      if (!ini_.SectionExists(sec)) sec = Numerada("valePed", i, 3);
      if (!Continua(sec, "CNPJForn")) break;
      TdispCollectionItem& d = a.valePed.disp.New();
      d.CNPJForn = S(sec, "CNPJForn");
      d.CNPJPg = S(sec, "CNPJPg");
      d.nCompra = S(sec, "nCompra");
      d.vValePed = F(sec, "vValePed");
      d.tpValePed = TabelaMdfeIniReader(StrTotpValePed, S(sec, "tpValePed"));
    }
    for (int i = 1; i <= max3; ++i) {
      const std::string sec = Numerada("infContratante", i, 3);
      if (!ContinuaParte(sec)) break;
      TinfContratanteCollectionItem& c = a.infContratante.New();
      c.CNPJCPF = S(sec, "CNPJCPF");
      c.idEstrangeiro = S(sec, "idEstrangeiro");
      c.xNome = S(sec, "xNome");
      c.infContrato.NroContrato = S(sec, "NroContrato");
      c.infContrato.vContratoGlobal = F(sec, "vContratoGlobal");
    }
    if (ini_.SectionExists("infPag001")) {
      for (int i = 1; i <= max3; ++i) {
        const std::string sec = Numerada("infPag", i, 3);
        if (!ContinuaParte(sec)) break;
        const std::string n = rtl::IntToStrZero(i, 3);
        TinfPagCollectionItem& p = a.infPag.New();
        p.xNome = S(sec, "xNome");
        p.idEstrangeiro = S(sec, "idEstrangeiro");
        if (p.idEstrangeiro.empty()) p.CNPJCPF = S(sec, "CNPJCPF");
        p.vContrato = F(sec, "vContrato");
        p.indAltoDesemp = TabelaMdfeIniReader(StrToIndicadorMDFe, S(sec, "indAltoDesemp"));
        p.indPag = TabelaMdfeIniReader(StrToIndPag, S(sec, "indPag", "0"));
        p.vAdiant = F(sec, "vAdiant");
        p.indAntecipaAdiant = dfe::StrToIndicador(S(sec, "indAntecipaAdiant", "0"));
        p.tpAntecip = TabelaMdfeIniReader(StrTotpAntecip, S(sec, "tpAntecip"));
        LerLista("Comp" + n, 3, "vComp", p.Comp,
                 [&](const std::string& sc, auto& c) {
          c.tpComp = TabelaMdfeIniReader(StrToComp, S(sc, "tpComp", "01"));
          c.vComp = F(sc, "vComp");
          c.xComp = S(sc, "xComp");
        });
        if (p.indPag == ipPrazo) {
          LerLista("infPrazo" + n, 3, "vParcela", p.infPrazo,
                   [&](const std::string& sp, auto& z) {
            z.nParcela = I(sp, "nParcela", 1);
            z.dVenc = D(sp, "dVenc");
            z.vParcela = F(sp, "vParcela");
                   });
        }
        const std::string sb = "infBanc" + n;
        if (ini_.SectionExists(sb)) {
          p.infBanc.PIX = S(sb, "PIX");
          if (p.infBanc.PIX.empty()) p.infBanc.CNPJIPEF = S(sb, "CNPJIPEF");
          if (p.infBanc.PIX.empty() && p.infBanc.CNPJIPEF.empty()) {
            p.infBanc.codBanco = S(sb, "codBanco");
            p.infBanc.codAgencia = S(sb, "codAgencia");
          }
        }
      }
    }
    TveicTracao& v = r.veicTracao;
    const std::string sv = "veicTracao";
    v.placa = S(sv, "placa");
    if (!v.placa.empty()) {
      v.cInt = S(sv, "cInt");
      v.RENAVAM = S(sv, "RENAVAM");
      v.tara = I(sv, "tara");
      v.capKG = I(sv, "capKG");
      v.capM3 = I(sv, "capM3");
      v.tpRod = dfe::StrToTipoRodado(S(sv, "tpRod", "01"));
      v.tpCar = dfe::StrToTipoCarroceria(S(sv, "tpCar", "00"));
      v.UF = S(sv, "UF");
      if (!S(sv, "CNPJCPF").empty()) Prop(sv, v.prop, "ISENTO");
    }
    LerLista("moto", 3, "xNome", v.condutor,
             [&](const std::string& sec, auto& c) {
      c.CPF = S(sec, "CPF");
      c.xNome = S(sec, "xNome");
    });
    LerLista("reboque", 2, "placa", r.veicReboque,
             [&](const std::string& sec, auto& b) {
      b.cInt = S(sec, "cInt");
      b.placa = S(sec, "placa");
      b.RENAVAM = S(sec, "RENAVAM");
      b.tara = I(sec, "tara");
      b.capKG = I(sec, "capKG");
      b.capM3 = I(sec, "capM3");
      b.tpCar = dfe::StrToTipoCarroceria(S(sec, "tpCar", "00"));
      b.UF = S(sec, "UF");
      if (!S(sec, "CNPJCPF").empty()) Prop(sec, b.prop, "");
    });
    LerLista("lacRodo", 3, "nLacre", r.lacRodo,
             [&](const std::string& sec, auto& item) {
      item.nLacre = S(sec, "nLacre");
    });
  }

  void Aereo() {
    Taereo& a = m_.aereo;
    a.nac = S("aereo", "nac");
    if (a.nac.empty()) return;
    a.matr = S("aereo", "matr");
    a.nVoo = S("aereo", "nVoo");
    a.cAerEmb = S("aereo", "cAerEmb");
    a.cAerDes = S("aereo", "cAerDes");
    a.dVoo = D("aereo", "dVoo");
  }

  void Aquav() {
    Taquav& a = m_.aquav;
    const std::string s = "aquav";
    a.CNPJAgeNav = S(s, "CNPJAgeNav");
    a.irin = S(s, "irin");
    if (a.CNPJAgeNav.empty() && a.irin.empty()) return;
    a.tpEmb = S(s, "tpEmb");
    a.cEmbar = S(s, "cEmbar");
    a.xEmbar = S(s, "xEmbar");
    a.nViagem = S(s, "nViag");
    a.cPrtEmb = S(s, "cPrtEmb");
    a.cPrtDest = S(s, "cPrtDest");
    a.prtTrans = S(s, "prtTrans");
    a.tpNav = dfe::StrToTipoNavegacao(S(s, "tpNav", "0"));
    a.MMSI = S(s, "MMSI");
    LerLista("infTermCarreg", 1, "cTermCarreg", a.infTermCarreg,
             [&](const std::string& sec, auto& t) {
      t.cTermCarreg = S(sec, "cTermCarreg");
      t.xTermCarreg = S(sec, "xTermCarreg");
    });
    LerLista("infTermDescarreg", 1, "cTermDescarreg", a.infTermDescarreg,
             [&](const std::string& sec, auto& t) {
      t.cTermDescarreg = S(sec, "cTermDescarreg");
      t.xTermDescarreg = S(sec, "xTermDescarreg");
    });
    LerLista("infEmbComb", 2, "cEmbComb", a.infEmbComb,
             [&](const std::string& sec, auto& t) {
      t.cEmbComb = S(sec, "cEmbComb");
      t.xBalsa = S(sec, "xBalsa");
    });
    LerLista("infUnidCargaVazia", 3, "idUnidCargaVazia", a.infUnidCargaVazia,
             [&](const std::string& sec, auto& t) {
      t.idUnidCargaVazia = S(sec, "idUnidCargaVazia");
      t.tpUnidCargaVazia = dfe::StrToUnidCarga(S(sec, "tpUnidCargaVazia", "1"));
    });
    LerLista("infUnidTranspVazia", 3, "idUnidTranspVazia", a.infUnidTranspVazia,
             [&](const std::string& sec, auto& t) {
      t.idUnidTranspVazia = S(sec, "idUnidTranspVazia");
      t.tpUnidTranspVazia = dfe::StrToUnidTransp(S(sec, "tpUnidTranspVazia", "1"));
    });
  }

  void Ferrov() {
    Tferrov& f = m_.ferrov;
    f.xPref = S("ferrov", "xPref");
    if (f.xPref.empty()) return;
    f.dhTrem = D("ferrov", "dhTrem");
    f.xOri = S("ferrov", "xOri");
    f.xDest = S("ferrov", "xDest");
    f.qVag = I("ferrov", "qVag");
    LerLista("vag", 3, "serie", f.vag,
             [&](const std::string& sec, auto& v) {
      v.serie = S(sec, "serie");
      v.nVag = I(sec, "nVag");
      v.nSeq = I(sec, "nSeq");
      v.TU = F(sec, "TU");
      v.pesoBC = F(sec, "pesoBC");
      v.pesoR = F(sec, "pesoR");
      v.tpVag = S(sec, "tpVag");
    });
  }

  template <class Lista>
  void Peri(const std::string& md, Lista& lista) {
    LerLista("peri" + md, 3, "nONU", lista,
             [&](const std::string& sec, auto& p) {
      p.nONU = S(sec, "nONU");
      p.xNomeAE = S(sec, "xNomeAE");
      p.xClaRisco = S(sec, "xClaRisco");
      p.grEmb = S(sec, "grEmb");
      p.qTotProd = S(sec, "qTotProd");
      p.qVolTipo = S(sec, "qVolTipo");
    });
  }

  void Unidades(const std::string& md, TinfUnidTranspCTeCollection& lista) {
    const int max3 = ini::MaximoDaLargura(3);
    for (int u = 1; u <= max3; ++u) {
      const std::string mdu = md + rtl::IntToStrZero(u, 3);
      const std::string sec = "infUnidTransp" + mdu;
      if (!Continua(sec, "idUnidTransp")) break;
      TinfUnidTranspCollectionItem& un = lista.New();
      un.idUnidTransp = S(sec, "idUnidTransp");
      un.qtdRat = F(sec, "qtdRat");
      un.tpUnidTransp = dfe::StrToUnidTransp(S(sec, "tpUnidTransp", "1"));
      LerLista("lacUnidTransp" + mdu, 3, "nLacre", un.lacUnidTransp,
               [&](const std::string& sl, auto& item) {
        item.nLacre = S(sl, "nLacre");
      });
      for (int c = 1; c <= max3; ++c) {
        const std::string mduc = mdu + rtl::IntToStrZero(c, 3);
        const std::string sc = "infUnidCarga" + mduc;
        if (!Continua(sc, "idUnidCarga")) break;
        TinfUnidCargaCollectionItem& ca = un.infUnidCarga.New();
        ca.idUnidCarga = S(sc, "idUnidCarga");
        ca.qtdRat = F(sc, "qtdRat");
        ca.tpUnidCarga = dfe::StrToUnidCarga(S(sc, "tpUnidCarga", "1"));
        LerLista("lacUnidCarga" + mduc, 3, "nLacre", ca.lacUnidCarga,
                 [&](const std::string& sl, auto& item) {
          item.nLacre = S(sl, "nLacre");
        });
      }
    }
  }

  void Documentos() {
    const int maxDoc = ini::MaximoDaLargura(5);
    for (int mi = 1; mi <= ini::MaximoDaLargura(3); ++mi) {
      const std::string m = rtl::IntToStrZero(mi, 3);
      if (!Continua("DESC" + m, "xMunDescarga", true)) break;
      TinfMunDescargaCollectionItem& mun = m_.infDoc.infMunDescarga.New();
      mun.cMunDescarga = I("DESC" + m, "cMunDescarga");
      mun.xMunDescarga = S("DESC" + m, "xMunDescarga");
      for (int d = 1; d <= maxDoc; ++d) {
        const std::string md = m + ini::NumeroDocumento(d);
        const std::string sec = "infCTe" + md;
        if (!Continua(sec, "chCTe")) break;
        TinfCTeCollectionItem& c = mun.infCTe.New();
        c.chCTe = S(sec, "chCTe");
        c.SegCodBarra = S(sec, "SegCodBarra");
        c.indReentrega = S(sec, "indReentrega");
        c.indPrestacaoParcial = dfe::StrToIndicadorEx(S(sec, "indPrestacaoParcial"));
        Peri(md, c.peri);
        LerLista("infNFePrestParcial" + md, 3, "chNFe", c.infNFePrestParcial,
                 [&](const std::string& sp, auto& item) {
          item.chNFe = S(sp, "chNFe");
        });
        if (ini_.SectionExists("infEntregaParcial" + md)) {
          c.infEntregaParcial.qtdTotal = F("infEntregaParcial" + md, "qtdTotal");
          c.infEntregaParcial.qtdParcial = F("infEntregaParcial" + md, "qtdParcial");
        }
        Unidades(md, c.infUnidTransp);
      }
      for (int d = 1; d <= maxDoc; ++d) {
        const std::string md = m + ini::NumeroDocumento(d);
        const std::string sec = "infNFe" + md;
        if (!Continua(sec, "chNFe")) break;
        TinfNFeCollectionItem& n = mun.infNFe.New();
        n.chNFe = S(sec, "chNFe");
        n.SegCodBarra = S(sec, "SegCodBarra");
        n.indReentrega = S(sec, "indReentrega");
        Peri(md, n.peri);
        Unidades(md, n.infUnidTransp);
      }
      for (int d = 1; d <= maxDoc; ++d) {
        const std::string md = m + ini::NumeroDocumento(d);
        const std::string sec = "infMDFeTransp" + md;
        if (!Continua(sec, "chMDFe")) break;
        TinfMDFeTranspCollectionItem& t = mun.infMDFeTransp.New();
        t.chMDFe = S(sec, "chMDFe");
        t.indReentrega = S(sec, "indReentrega");
        Peri(md, t.peri);
        Unidades(md, t.infUnidTransp);
      }
    }
  }

  void Fechamento() {
    const int max3 = ini::MaximoDaLargura(3);
    for (int i = 1; i <= max3; ++i) {
      const std::string n = rtl::IntToStrZero(i, 3);
      const std::string s = "seg" + n;
      if (S(s, "xSeg").empty() && S(s, "nApol").empty() && !ini_.SectionExists("aver" + n + "001"))
        break;
      TSegCollectionItem& g = m_.seg.New();
      g.respSeg = TabelaMdfeIniReader(StrToRspSegMDFe, S(s, "respSeg", "1"));
      g.CNPJCPF = S(s, "CNPJCPF");
      g.xSeg = S(s, "xSeg");
      g.CNPJ = S(s, "CNPJ");
      g.nApol = S(s, "nApol");
      LerLista("aver" + n, 3, "nAver", g.aver,
               [&](const std::string& sa, auto& item) {
        item.nAver = S(sa, "nAver");
      });
    }
    if (ini_.SectionExists("prodPred")) {
      TprodPred& p = m_.prodPred;
      p.tpCarga = TabelaMdfeIniReader(StrToCarga, S("prodPred", "tpCarga", "01"));
      p.xProd = S("prodPred", "xProd");
      p.cEAN = S("prodPred", "cEAN");
      p.NCM = S("prodPred", "NCM");
      const auto local = [&](const char* s, TinfLocal& l) {
        if (!ini_.SectionExists(s)) return;
        l.CEP = I(s, "CEP");
        l.latitude = F(s, "latitude");
        l.longitude = F(s, "longitude");
      };
      local("infLocalCarrega", p.infLocalCarrega);
      local("infLocalDescarrega", p.infLocalDescarrega);
    }
    Ttot& t = m_.tot;
    t.qCTe = I("tot", "qCTe");
    t.qCT = I("tot", "qCT");
    t.qNFe = I("tot", "qNFe");
    t.qNF = I("tot", "qNF");
    t.qMDFe = I("tot", "qMDFe");
    t.vCarga = F("tot", "vCarga");
    t.qCarga = F("tot", "qCarga");
    t.cUnid = dfe::StrToUnidMed(S("tot", "cUnid", "01"));
    LerLista("lacres", 3, "nLacre", m_.lacres,
             [&](const std::string& sec, auto& item) {
      item.nLacre = S(sec, "nLacre");
    });
    for (int i = 1; i <= ini::MaximoDaLargura(2); ++i) {
      const std::string v = rtl::UpperCase(rtl::OnlyAlphaNum(S(Numerada("autXML", i, 2), "CNPJCPF", kFim)));
      if (v.empty() || v == kFim) break;
      m_.autXML.New().CNPJCPF = v;
    }
    m_.infAdic.infAdFisco = S("infAdic", "infAdFisco");
    m_.infAdic.infCpl = S("infAdic", "infCpl");
    if (ini_.SectionExists("infRespTec")) {
      TinfRespTec& r = m_.infRespTec;
      r.CNPJ = S("infRespTec", "CNPJ");
      r.xContato = S("infRespTec", "xContato");
      r.email = S("infRespTec", "email");
      r.fone = S("infRespTec", "fone");
    }
  }

  const rtl::TMemIniFile& ini_;
  TMDFe& m_;
  const TMDFeIniReader& r_;
};

}  // namespace

bool TMDFeIniReader::LerIni(const std::string& iniOuArquivo) {
  std::string texto;
  if (Contem(iniOuArquivo, '[') && Contem(iniOuArquivo, ']') && Contem(iniOuArquivo, '=')) {
    texto = DecodificarEscapes(iniOuArquivo);
  } else if (!iniOuArquivo.empty() && iniOuArquivo.size() < 255 &&
             !(Contem(iniOuArquivo, '<') && Contem(iniOuArquivo, '>')) &&
             !(iniOuArquivo.front() == '{' && iniOuArquivo.back() == '}') &&
             !(iniOuArquivo.front() == '[' && iniOuArquivo.back() == ']')) {
    if (!rtl::FileExists(iniOuArquivo))
      throw rtl::Exception("Arquivo: " + iniOuArquivo + " não encontrado.");
    texto = rtl::DecodeAnsiFallback(rtl::ReadFileBytes(iniOuArquivo));
  } else {
    throw rtl::Exception("String INI informada não é válida.");
  }
  rtl::TMemIniFile ini;
  ini.SetText(texto);
  TLeitor(ini, mdfe_, *this).Tudo();
  return true;
}

}  // namespace mdfe
