#include "fiscal/mdfe/ini/mdfe_ini.h"

#include <algorithm>
#include <vector>

#include "fiscal/mdfe/mdfe_exception.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/mdfe/ini/mdfe_ini_internal.h"
#include "fiscal/mdfe/model/mdfe.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace mdfe {

namespace ini {

std::string Numerada(const std::string& prefixo, int n, int largura) {
  return prefixo + rtl::IntToStrZero(n, largura);
}

std::string NumeroDocumento(int d) { return rtl::IntToStrZero(d, d >= 1000 ? 5 : 3); }

int MaximoDaLargura(int largura) {
  int m = 1;
  for (int i = 0; i < largura; ++i) m *= 10;
  return m - 1;
}

}  // namespace ini

namespace {

using ini::Numerada;

// The sections in the order first written, each with its keys in the order written.
class TTextoIni {
public:
  void Escrever(const std::string& secao, const std::string& chave, const std::string& valor) {
    if (secoes_.empty() || secoes_.back().nome != secao) {
      for (TSecao& s : secoes_)
        if (s.nome == secao) {
          Por(s, chave, valor);
          return;
        }
      secoes_.push_back({secao, {}});
    }
    Por(secoes_.back(), chave, valor);
  }
  void I(const std::string& s, const std::string& k, int64_t v) { Escrever(s, k, rtl::IntToStr(v)); }
  void F(const std::string& s, const std::string& k, double v) { Escrever(s, k, rtl::FloatToStr(v)); }
  void D(const std::string& s, const std::string& k, double v) { Escrever(s, k, rtl::DateToStr(v)); }

  std::string Texto() const {
    std::string t;
    for (const TSecao& s : secoes_) {
      t += "[" + s.nome + "]\r\n";
      for (const auto& [k, v] : s.chaves) t += k + "=" + v + "\r\n";
    }
    return t;
  }

private:
  struct TSecao {
    std::string nome;
    std::vector<std::pair<std::string, std::string>> chaves;
  };
  static void Por(TSecao& s, const std::string& chave, const std::string& valor) {
    for (auto& [k, v] : s.chaves)
      if (rtl::SameText(k, chave)) {
        v = valor;
        return;
      }
    s.chaves.emplace_back(chave, valor);
  }
  std::vector<TSecao> secoes_;
};

void Limite(int quantidade, int largura, const std::string& lista) {
  const int maximo = ini::MaximoDaLargura(largura);
  if (quantidade > maximo)
    throw ERUViMDFeException("MDFe: a lista " + lista + " tem " + rtl::IntToStr(quantidade) +
                                 " itens e o INI numera no máximo " + rtl::IntToStr(maximo));
}

class TEscritor {
public:
  TEscritor(const TMDFe& m, TTextoIni& t) : m_(m), t_(t) {}

  void Tudo() {
    const TIde& ide = m_.Ide;
    t_.Escrever("infMDFe", "ID", m_.infMDFe.Id);
    t_.F("infMDFe", "versao", m_.infMDFe.versao);
    const std::string s = "ide";
    t_.I(s, "cUF", ide.cUF);
    t_.Escrever(s, "tpEmit", TpEmitenteMDFeToStr(ide.tpEmit));
    t_.Escrever(s, "mod", ide.modelo);
    t_.I(s, "serie", ide.serie);
    t_.I(s, "nMDF", ide.nMDF);
    t_.I(s, "cMDF", ide.cMDF);
    t_.Escrever(s, "modal", ModalMDFeToStr(ide.modal));
    t_.D(s, "dhEmi", ide.dhEmi);
    t_.Escrever(s, "tpEmis", dfe::TipoEmissaoToStr(ide.tpEmis));
    t_.Escrever(s, "procEmi", dfe::ProcessoEmissaoToStr(ide.procEmi));
    t_.Escrever(s, "verProc", ide.verProc);
    t_.Escrever(s, "UFIni", ide.UFIni);
    t_.Escrever(s, "UFFim", ide.UFFim);
    t_.D(s, "dhIniViagem", ide.dhIniViagem);
    t_.Escrever(s, "tpTransp", TransportadorMDFeToStr(ide.tpTransp));
    t_.Escrever(s, "indCanalVerde", dfe::IndicadorToStr(ide.indCanalVerde));
    t_.Escrever(s, "indCarregaPosterior", dfe::IndicadorToStr(ide.indCarregaPosterior));
    Lista("CARR", 3, ide.infMunCarrega, [&](const std::string& sec, const auto& item) {
      t_.I(sec, "cMunCarrega", item.cMunCarrega);
      t_.Escrever(sec, "xMunCarrega", item.xMunCarrega);
    });
    Lista("PERC", 3, ide.infPercurso,
          [&](const std::string& s, const auto& item) { t_.Escrever(s, "UFPer", item.UFPer); });
    Emit();
    switch (ide.modal) {
      case moRodoviario: Rodo(); break;
      case moAereo: Aereo(); break;
      case moAquaviario: Aquav(); break;
      case moFerroviario: Ferrov(); break;
    }
    Documentos();
    Fechamento();
  }

private:
  // One numbered section per item, after the check that the width numbers them all.
  template <class L, class F>
  void Lista(const std::string& prefixo, int largura, const L& itens, F&& escrever) {
    Limite(itens.Count(), largura, prefixo);
    for (int i = 0; i < itens.Count(); ++i) escrever(Numerada(prefixo, i + 1, largura), itens[i]);
  }

  void Emit() {
    const Temit& e = m_.emit;
    const TenderEmit& d = e.enderEmit;
    const std::string s = "emit";
    t_.Escrever(s, "CNPJ", e.CNPJCPF);
    t_.Escrever(s, "IE", e.IE);
    t_.Escrever(s, "xNome", e.xNome);
    t_.Escrever(s, "xFant", e.xFant);
    t_.Escrever(s, "xLgr", d.xLgr);
    t_.Escrever(s, "nro", d.nro);
    t_.Escrever(s, "xCpl", d.xCpl);
    t_.Escrever(s, "xBairro", d.xBairro);
    t_.I(s, "cMun", d.cMun);
    t_.Escrever(s, "xMun", d.xMun);
    t_.I(s, "CEP", d.CEP);
    t_.Escrever(s, "UF", d.UF);
    t_.Escrever(s, "fone", d.fone);
    t_.Escrever(s, "email", d.email);
  }

  void Prop(const std::string& s, const Tprop& p) {
    t_.Escrever(s, "CNPJCPF", p.CNPJCPF);
    t_.Escrever(s, "RNTRC", p.RNTRC);
    t_.Escrever(s, "xNome", p.xNome);
    t_.Escrever(s, "IE", p.IE);
    t_.Escrever(s, "UFProp", p.UF);
    t_.Escrever(s, "tpProp", dfe::TpPropToStr(p.tpProp));
  }

  void Rodo() {
    const Trodo& r = m_.rodo;
    const TinfANTT& a = r.infANTT;
    t_.Escrever("Rodo", "codAgPorto", r.codAgPorto);
    t_.Escrever("infANTT", "RNTRC", a.RNTRC);
    Lista("infCIOT", 3, a.infCIOT, [&](const std::string& s, const auto& item) {
      t_.Escrever(s, "CIOT", item.CIOT);
      t_.Escrever(s, "CNPJCPF", item.CNPJCPF);
    });
    t_.Escrever("valePed", "categCombVeic", categCombVeicToStr(a.valePed.categCombVeic));
    Lista("disp", 3, a.valePed.disp, [&](const std::string& s, const auto& d) {
      t_.Escrever(s, "CNPJForn", d.CNPJForn);
      t_.Escrever(s, "CNPJPg", d.CNPJPg);
      t_.Escrever(s, "nCompra", d.nCompra);
      t_.F(s, "vValePed", d.vValePed);
      t_.Escrever(s, "tpValePed", tpValePedToStr(d.tpValePed));
    });
    Lista("infContratante", 3, a.infContratante, [&](const std::string& s, const auto& c) {
      t_.Escrever(s, "CNPJCPF", c.CNPJCPF);
      t_.Escrever(s, "idEstrangeiro", c.idEstrangeiro);
      t_.Escrever(s, "xNome", c.xNome);
      if (!c.infContrato.NroContrato.empty() && c.infContrato.vContratoGlobal != 0) {
        t_.Escrever(s, "NroContrato", c.infContrato.NroContrato);
        t_.F(s, "vContratoGlobal", c.infContrato.vContratoGlobal);
      }
    });
    Limite(a.infPag.Count(), 3, "infPag");
    for (int i = 0; i < a.infPag.Count(); ++i) {
      const TinfPagCollectionItem& p = a.infPag[i];
      const std::string s = Numerada("infPag", i + 1, 3);
      t_.Escrever(s, "xNome", p.xNome);
      t_.Escrever(s, "idEstrangeiro", p.idEstrangeiro);
      t_.Escrever(s, "CNPJCPF", p.CNPJCPF);
      t_.F(s, "vContrato", p.vContrato);
      t_.Escrever(s, "indAltoDesemp", IndicadorMDFeToStr(p.indAltoDesemp));
      t_.Escrever(s, "indPag", IndPagToStr(p.indPag));
      t_.F(s, "vAdiant", p.vAdiant);
      t_.Escrever(s, "indAntecipaAdiant", dfe::IndicadorToStr(p.indAntecipaAdiant));
      t_.Escrever(s, "tpAntecip", tpAntecipToStr(p.tpAntecip));
      const std::string n = rtl::IntToStrZero(i + 1, 3);
      Limite(p.Comp.Count(), 3, "Comp" + n);
      for (int j = 0; j < p.Comp.Count(); ++j) {
        const std::string sc = Numerada("Comp" + n, j + 1, 3);
        t_.Escrever(sc, "tpComp", CompToStr(p.Comp[j].tpComp));
        t_.F(sc, "vComp", p.Comp[j].vComp);
        t_.Escrever(sc, "xComp", p.Comp[j].xComp);
      }
      if (p.indPag == ipPrazo) {
        Limite(p.infPrazo.Count(), 3, "infPrazo" + n);
        for (int j = 0; j < p.infPrazo.Count(); ++j) {
          const std::string sp = Numerada("infPrazo" + n, j + 1, 3);
          t_.I(sp, "nParcela", p.infPrazo[j].nParcela);
          t_.D(sp, "dVenc", p.infPrazo[j].dVenc);
          t_.F(sp, "vParcela", p.infPrazo[j].vParcela);
        }
      }
      const std::string sb = "infBanc" + n;
      t_.Escrever(sb, "PIX", p.infBanc.PIX);
      t_.Escrever(sb, "CNPJIPEF", p.infBanc.CNPJIPEF);
      t_.Escrever(sb, "codBanco", p.infBanc.codBanco);
      t_.Escrever(sb, "codAgencia", p.infBanc.codAgencia);
    }
    const TveicTracao& v = r.veicTracao;
    if (!v.placa.empty()) {
      const std::string s = "veicTracao";
      t_.Escrever(s, "cInt", v.cInt);
      t_.Escrever(s, "placa", v.placa);
      t_.Escrever(s, "RENAVAM", v.RENAVAM);
      t_.I(s, "tara", v.tara);
      t_.I(s, "capKG", v.capKG);
      t_.I(s, "capM3", v.capM3);
      t_.Escrever(s, "tpRod", dfe::TipoRodadoToStr(v.tpRod));
      t_.Escrever(s, "tpCar", dfe::TipoCarroceriaToStr(v.tpCar));
      t_.Escrever(s, "UF", v.UF);
      Prop(s, v.prop);
    }
    Lista("moto", 3, v.condutor, [&](const std::string& s, const auto& item) {
      t_.Escrever(s, "CPF", item.CPF);
      t_.Escrever(s, "xNome", item.xNome);
    });
    Lista("reboque", 2, r.veicReboque, [&](const std::string& s, const auto& b) {
      t_.Escrever(s, "cInt", b.cInt);
      t_.Escrever(s, "placa", b.placa);
      t_.Escrever(s, "RENAVAM", b.RENAVAM);
      t_.I(s, "tara", b.tara);
      t_.I(s, "capKG", b.capKG);
      t_.I(s, "capM3", b.capM3);
      t_.Escrever(s, "tpCar", dfe::TipoCarroceriaToStr(b.tpCar));
      t_.Escrever(s, "UF", b.UF);
      Prop(s, b.prop);
    });
    Lista("lacRodo", 3, r.lacRodo,
          [&](const std::string& s, const auto& item) { t_.Escrever(s, "nLacre", item.nLacre); });
  }

  void Aereo() {
    const Taereo& a = m_.aereo;
    const std::string s = "aereo";
    t_.Escrever(s, "nac", a.nac);
    t_.Escrever(s, "matr", a.matr);
    t_.Escrever(s, "nVoo", a.nVoo);
    t_.Escrever(s, "cAerEmb", a.cAerEmb);
    t_.Escrever(s, "cAerDes", a.cAerDes);
    t_.D(s, "dVoo", a.dVoo);
  }

  void Aquav() {
    const Taquav& a = m_.aquav;
    const std::string s = "aquav";
    t_.Escrever(s, "CNPJAgeNav", a.CNPJAgeNav);
    t_.Escrever(s, "irin", a.irin);
    t_.Escrever(s, "tpEmb", a.tpEmb);
    t_.Escrever(s, "cEmbar", a.cEmbar);
    t_.Escrever(s, "xEmbar", a.xEmbar);
    t_.Escrever(s, "nViag", a.nViagem);
    t_.Escrever(s, "cPrtEmb", a.cPrtEmb);
    t_.Escrever(s, "cPrtDest", a.cPrtDest);
    t_.Escrever(s, "prtTrans", a.prtTrans);
    t_.Escrever(s, "tpNav", dfe::TipoNavegacaoToStr(a.tpNav));
    t_.Escrever(s, "MMSI", a.MMSI);
    Lista("infTermCarreg", 1, a.infTermCarreg, [&](const std::string& sec, const auto& item) {
      t_.Escrever(sec, "cTermCarreg", item.cTermCarreg);
      t_.Escrever(sec, "xTermCarreg", item.xTermCarreg);
    });
    Lista("infTermDescarreg", 1, a.infTermDescarreg, [&](const std::string& sec, const auto& item) {
      t_.Escrever(sec, "cTermDescarreg", item.cTermDescarreg);
      t_.Escrever(sec, "xTermDescarreg", item.xTermDescarreg);
    });
    Lista("infEmbComb", 2, a.infEmbComb, [&](const std::string& sec, const auto& item) {
      t_.Escrever(sec, "cEmbComb", item.cEmbComb);
      t_.Escrever(sec, "xBalsa", item.xBalsa);
    });
    Lista("infUnidCargaVazia", 3, a.infUnidCargaVazia, [&](const std::string& sec, const auto& item) {
      t_.Escrever(sec, "idUnidCargaVazia", item.idUnidCargaVazia);
      t_.Escrever(sec, "tpUnidCargaVazia", dfe::UnidCargaToStr(item.tpUnidCargaVazia));
    });
    Lista("infUnidTranspVazia", 3, a.infUnidTranspVazia, [&](const std::string& sec, const auto& item) {
      t_.Escrever(sec, "idUnidTranspVazia", item.idUnidTranspVazia);
      t_.Escrever(sec, "tpUnidTranspVazia",
                  dfe::UnidTranspToStr(item.tpUnidTranspVazia));
    });
  }

  void Ferrov() {
    const Tferrov& f = m_.ferrov;
    t_.Escrever("ferrov", "xPref", f.xPref);
    t_.D("ferrov", "dhTrem", f.dhTrem);
    t_.Escrever("ferrov", "xOri", f.xOri);
    t_.Escrever("ferrov", "xDest", f.xDest);
    t_.I("ferrov", "qVag", f.qVag);
    Lista("vag", 3, f.vag, [&](const std::string& s, const auto& v) {
      t_.Escrever(s, "serie", v.serie);
      t_.I(s, "nVag", v.nVag);
      t_.I(s, "nSeq", v.nSeq);
      t_.F(s, "TU", v.TU);
      t_.F(s, "pesoBC", v.pesoBC);
      t_.F(s, "pesoR", v.pesoR);
      t_.Escrever(s, "tpVag", v.tpVag);
    });
  }

  // The sub-groups' sections name the municipality and the position, not the kind of the
  // document, and the reader hands them to every document at that position: two kinds at
  // one position where either has such a sub-group would come back merged.
  void ConferirPosicoes(const TinfMunDescargaCollectionItem& mun, int m) {
    const int n = std::max({mun.infCTe.Count(), mun.infNFe.Count(), mun.infMDFeTransp.Count()});
    for (int d = 0; d < n; ++d) {
      int tipos = 0;
      bool comPeri = false, comUnid = false;
      const auto conta = [&](const auto& lista) {
        if (d >= lista.Count()) return;
        ++tipos;
        comPeri = comPeri || lista[d].peri.Count() > 0;
        comUnid = comUnid || lista[d].infUnidTransp.Count() > 0;
      };
      conta(mun.infCTe);
      conta(mun.infNFe);
      conta(mun.infMDFeTransp);
      if (tipos > 1 && (comPeri || comUnid))
        throw ERUViMDFeException(
            "MDFe: no município " + rtl::IntToStr(m) + " há documentos de tipos diferentes na "
            "posição " + rtl::IntToStr(d + 1) + " e as seções de " +
            (comPeri ? "peri" : "infUnidTransp") + " deles teriam o mesmo nome no INI");
    }
  }

  template <class Doc>
  void Peri(const std::string& md, const Doc& doc) {
    Lista("peri" + md, 3, doc.peri, [&](const std::string& s, const auto& p) {
      t_.Escrever(s, "nONU", p.nONU);
      t_.Escrever(s, "xNomeAE", p.xNomeAE);
      t_.Escrever(s, "xClaRisco", p.xClaRisco);
      t_.Escrever(s, "grEmb", p.grEmb);
      t_.Escrever(s, "qTotProd", p.qTotProd);
      t_.Escrever(s, "qVolTipo", p.qVolTipo);
    });
  }

  void Unidades(const std::string& md, const TinfUnidTranspCTeCollection& unidades) {
    Limite(unidades.Count(), 3, "infUnidTransp" + md);
    for (int u = 0; u < unidades.Count(); ++u) {
      const TinfUnidTranspCollectionItem& un = unidades[u];
      const std::string mdu = md + rtl::IntToStrZero(u + 1, 3);
      const std::string s = "infUnidTransp" + mdu;
      t_.Escrever(s, "idUnidTransp", un.idUnidTransp);
      t_.F(s, "qtdRat", un.qtdRat);
      t_.Escrever(s, "tpUnidTransp", dfe::UnidTranspToStr(un.tpUnidTransp));
      Lista("lacUnidTransp" + mdu, 3, un.lacUnidTransp,
            [&](const std::string& s, const auto& item) { t_.Escrever(s, "nLacre", item.nLacre); });
      Limite(un.infUnidCarga.Count(), 3, "infUnidCarga" + mdu);
      for (int c = 0; c < un.infUnidCarga.Count(); ++c) {
        const TinfUnidCargaCollectionItem& ca = un.infUnidCarga[c];
        const std::string mduc = mdu + rtl::IntToStrZero(c + 1, 3);
        const std::string sc = "infUnidCarga" + mduc;
        t_.Escrever(sc, "idUnidCarga", ca.idUnidCarga);
        t_.F(sc, "qtdRat", ca.qtdRat);
        t_.Escrever(sc, "tpUnidCarga", dfe::UnidCargaToStr(ca.tpUnidCarga));
        Lista("lacUnidCarga" + mduc, 3, ca.lacUnidCarga,
              [&](const std::string& s, const auto& item) { t_.Escrever(s, "nLacre", item.nLacre); });
      }
    }
  }

  void Documentos() {
    const TinfMunDescargaCollection& muns = m_.infDoc.infMunDescarga;
    Limite(muns.Count(), 3, "DESC");
    for (int mi = 0; mi < muns.Count(); ++mi) {
      const TinfMunDescargaCollectionItem& mun = muns[mi];
      const std::string m = rtl::IntToStrZero(mi + 1, 3);
      ConferirPosicoes(mun, mi + 1);
      t_.I("DESC" + m, "cMunDescarga", mun.cMunDescarga);
      t_.Escrever("DESC" + m, "xMunDescarga", mun.xMunDescarga);
      Limite(mun.infCTe.Count(), 5, "infCTe" + m);
      for (int d = 0; d < mun.infCTe.Count(); ++d) {
        const TinfCTeCollectionItem& c = mun.infCTe[d];
        const std::string md = m + ini::NumeroDocumento(d + 1);
        const std::string s = "infCTe" + md;
        t_.Escrever(s, "chCTe", c.chCTe);
        t_.Escrever(s, "SegCodBarra", c.SegCodBarra);
        t_.Escrever(s, "indReentrega", c.indReentrega);
        t_.Escrever(s, "indPrestacaoParcial", dfe::IndicadorExToStr(c.indPrestacaoParcial));
        Peri(md, c);
        Lista("infNFePrestParcial" + md, 3, c.infNFePrestParcial,
              [&](const std::string& s, const auto& item) { t_.Escrever(s, "chNFe", item.chNFe); });
        t_.F("infEntregaParcial" + md, "qtdTotal", c.infEntregaParcial.qtdTotal);
        t_.F("infEntregaParcial" + md, "qtdParcial", c.infEntregaParcial.qtdParcial);
        Unidades(md, c.infUnidTransp);
      }
      Limite(mun.infNFe.Count(), 5, "infNFe" + m);
      for (int d = 0; d < mun.infNFe.Count(); ++d) {
        const TinfNFeCollectionItem& n = mun.infNFe[d];
        const std::string md = m + ini::NumeroDocumento(d + 1);
        t_.Escrever("infNFe" + md, "chNFe", n.chNFe);
        t_.Escrever("infNFe" + md, "SegCodBarra", n.SegCodBarra);
        t_.Escrever("infNFe" + md, "indReentrega", n.indReentrega);
        Peri(md, n);
        Unidades(md, n.infUnidTransp);
      }
      Limite(mun.infMDFeTransp.Count(), 5, "infMDFeTransp" + m);
      for (int d = 0; d < mun.infMDFeTransp.Count(); ++d) {
        const TinfMDFeTranspCollectionItem& t = mun.infMDFeTransp[d];
        const std::string md = m + ini::NumeroDocumento(d + 1);
        t_.Escrever("infMDFeTransp" + md, "chMDFe", t.chMDFe);
        t_.Escrever("infMDFeTransp" + md, "indReentrega", t.indReentrega);
        Peri(md, t);
        Unidades(md, t.infUnidTransp);
      }
    }
  }

  void Fechamento() {
    Limite(m_.seg.Count(), 3, "seg");
    for (int i = 0; i < m_.seg.Count(); ++i) {
      const TSegCollectionItem& g = m_.seg[i];
      const std::string n = rtl::IntToStrZero(i + 1, 3);
      const std::string s = "seg" + n;
      t_.Escrever(s, "respSeg", RspSegMDFeToStr(g.respSeg));
      t_.Escrever(s, "CNPJCPF", g.CNPJCPF);
      t_.Escrever(s, "xSeg", g.xSeg);
      t_.Escrever(s, "CNPJ", g.CNPJ);
      t_.Escrever(s, "nApol", g.nApol);
      Lista("aver" + n, 3, g.aver,
            [&](const std::string& s, const auto& item) { t_.Escrever(s, "nAver", item.nAver); });
    }
    const TprodPred& p = m_.prodPred;
    t_.Escrever("prodPred", "tpCarga", CargaToStr(p.tpCarga));
    t_.Escrever("prodPred", "xProd", p.xProd);
    t_.Escrever("prodPred", "cEAN", p.cEAN);
    t_.Escrever("prodPred", "NCM", p.NCM);
    const auto local = [&](const char* s, const TinfLocal& l) {
      t_.I(s, "CEP", l.CEP);
      t_.F(s, "latitude", l.latitude);
      t_.F(s, "longitude", l.longitude);
    };
    local("infLocalCarrega", p.infLocalCarrega);
    local("infLocalDescarrega", p.infLocalDescarrega);
    const Ttot& t = m_.tot;
    t_.I("tot", "qCTe", t.qCTe);
    t_.I("tot", "qCT", t.qCT);
    t_.I("tot", "qNFe", t.qNFe);
    t_.I("tot", "qNF", t.qNF);
    t_.I("tot", "qMDFe", t.qMDFe);
    t_.F("tot", "vCarga", t.vCarga);
    t_.F("tot", "qCarga", t.qCarga);
    t_.Escrever("tot", "cUnid", dfe::UnidMedToStr(t.cUnid));
    Lista("lacres", 3, m_.lacres,
          [&](const std::string& s, const auto& item) { t_.Escrever(s, "nLacre", item.nLacre); });
    Lista("autXML", 2, m_.autXML,
          [&](const std::string& s, const auto& item) { t_.Escrever(s, "CNPJCPF", item.CNPJCPF); });
    t_.Escrever("infAdic", "infAdFisco", m_.infAdic.infAdFisco);
    t_.Escrever("infAdic", "infCpl", m_.infAdic.infCpl);
    const TinfRespTec& r = m_.infRespTec;
    t_.Escrever("infRespTec", "CNPJ", r.CNPJ);
    t_.Escrever("infRespTec", "xContato", r.xContato);
    t_.Escrever("infRespTec", "email", r.email);
    t_.Escrever("infRespTec", "fone", r.fone);
    const nfe::TProcDFe& pr = m_.procMDFe;
    t_.Escrever("procMDFe", "tpAmb", dfe::TipoAmbienteToStr(pr.tpAmb));
    t_.Escrever("procMDFe", "verAplic", pr.verAplic);
    t_.Escrever("procMDFe", "chMDFe", pr.chDFe);
    t_.Escrever("procMDFe", "dhRecbto", rtl::DateTimeToStr(pr.dhRecbto));
    t_.Escrever("procMDFe", "nProt", pr.nProt);
    t_.Escrever("procMDFe", "digVal", pr.digVal);
    t_.I("procMDFe", "cStat", pr.cStat);
    t_.Escrever("procMDFe", "xMotivo", pr.xMotivo);
  }

  const TMDFe& m_;
  TTextoIni& t_;
};

}  // namespace

std::string TMDFeIniWriter::GravarIni() const {
  if (!dfe::ChaveAcessoValida(rtl::OnlyNumber(mdfe_.infMDFe.Id)))
    throw ERUViMDFeException("MDFe Inconsistente para gerar INI. Chave Inválida.");
  TTextoIni texto;
  TEscritor(mdfe_, texto).Tudo();
  return texto.Texto();
}

}  // namespace mdfe
