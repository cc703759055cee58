// The game's record classes as .NET declares them: the same fields, in the same order, with the
// same types, so BinaryFormatter reads and writes the files hourfall does.
using System;
using System.Collections.Generic;

[Serializable]
public class 存档数据
{
    public int 存档权重;
    public string 存档索引;
    public Dictionary<string, 玩家> 存档字典 = new Dictionary<string, 玩家>();
    public List<string> 存档key列表;
    public bool 每日礼包可领取 = true;
    public DateTime 下次可领取每日礼包时间;
    public int 通用点;
    public int 基础通用点;
    public int 广告通用点;
    public List<开局礼包> 开局礼包列表 = new List<开局礼包>();
    private string[] 属性名称 = { "近战", "探索", "烹饪", "手工", "社交", "射击", "后勤", "医疗", "驾驶", "研究" };
    public Dictionary<string, int> 开局属性 = new Dictionary<string, int>();

    public string[] 技能名称 { get { return 属性名称; } }
}

[Serializable]
public class 玩家
{
    public int 通用点;
    public int 分配点;
    public long _强化点;
    public 主角等级 等级;
    public string 开档时间 = "";
    public int 权重;
    public int _时间;
    public int _生命;
    public int 生命上限;
    public int _疲劳;
    public int 疲劳上限;
    public int _饥饿;
    public int 饥饿上限;
    public int _水分;
    public int 水分上限;
    public int 地图状态;
    public int 近战;
    public int 探索;
    public int 烹饪;
    public int 手工;
    public int 社交;
    public int 射击;
    public int 后勤;
    public int 医疗;
    public int 驾驶;
    public int 研究;
    public int 武器;
    public int 防具;
    public Dictionary<int, 据点> 据点列表 = new Dictionary<int, 据点>();
    public Dictionary<int, 道具> 背包 = new Dictionary<int, 道具>();
    public 道具 载具;
    public int 解锁地图数量;
    public 地图 所在地图;
    public int 玩家所在据点索引;
    public int 主页类型;
    public bool 初始地图 = true;
    public int 医疗物品使用倒计时;
    public Dictionary<int, ValueTuple<int, int>> 生长据点 = new Dictionary<int, ValueTuple<int, int>>();
    public Dictionary<int, npc> npc列表 = new Dictionary<int, npc>();
    public Dictionary<int, npc> 参战npc = new Dictionary<int, npc>();
    public int 扣npc好感度倒计时;
    public int npc背包刷新倒计时;
    public 据点 遭遇尸潮;
    public 据点2 遭遇丧尸;
    public Dictionary<int, int> 战斗收获 = new Dictionary<int, int>();
    public List<string> 礼包列表 = new List<string>();
    public bool 每日礼包 = true;
    public bool 新手礼包 = true;
    public bool 远行中;
}

[Serializable]
public class 主角等级
{
    public int 索引;
    public int 等级;
    public long 最大强化点;
    public int 可分配点;
    public int 四属性增加;
}

[Serializable]
public class 道具
{
    public string 类别 = "";
    public int 索引;
    public string 名字 = "";
    public int 水分;
    public int 饥饿;
    public int 生命;
    public int 疲劳;
    public int 重量;
    public long 价值;
    public int 强化点;
    public string 飞行文字 = "";
    public float 飞行速度;
    public int 耐久;
    public int 近战需求;
    public int 伤害;
    public int 射程;
    public float 冷却;
    public int 冷却时间;
    public int 射击需求;
    public int 防御;
    public int 厨艺需求;
    public int 成品索引;
    public int 修理值;
    public int 驾驶需求;
    public float _速度;
    public float 记录速度;
    public int 撞击;
    public int 载重;
    public int 油耗;
    public int 数量;
    public int 耐久上限;
    public Dictionary<string, string> 属性字典 = new Dictionary<string, string>();
}

[Serializable]
public class 地图
{
    public int 索引;
    public string 名字 = "";
    public int 路程;
    public int 探索度;
    public string 尸潮等级 = "";
    public float 尸潮概率;
    public string 载具价值 = "";
    public float 载具概率;
    public Dictionary<string, 地图据点刷新规则> 据点字典 = new Dictionary<string, 地图据点刷新规则>();
    public int 当前探索度;
    public int 剩余路程;
    public List<int> 领主索引列表 = new List<int>();
    public List<int> 已出现领主 = new List<int>();
}

[Serializable]
public class 地图据点刷新规则
{
    public string 名字 = "";
    public string 路程 = "";
    public string 层数 = "";
    public string 危险度 = "";
    public float 刷出概率;
    public string npc等级 = "";
    public float npc数量;
    public Dictionary<string, 地图据点内卡牌刷新规则> 据点规则字典 = new Dictionary<string, 地图据点内卡牌刷新规则>();
}

[Serializable]
public class 地图据点内卡牌刷新规则
{
    public string 名字 = "";
    public int 类型;
    public float 出现概率;
    public int 搜索时间;
    public string 个数 = "";
    public string 物品价值范围 = "";
    public float 消耗品概率;
    public Dictionary<string, float> 道具概率 = new Dictionary<string, float>();
    public float 医疗概率;
    public float 装备概率;
    public float 材料概率;
    public string 僵尸等级 = "";
    public string 数量 = "";
    public float 惊动概率;
    public int 休息倍率;
    public int 初始等级;
}

[Serializable]
public class 僵尸
{
    public int 索引;
    public string 名字 = "";
    public int 等级;
    public int 血量;
    public int 血量上限;
    public int 伤害;
    public int 防御;
    public int 移速;
    public int 射程;
    public string 飞行文字 = "";
    public float 飞行速度;
}

[Serializable]
public class 工作台等级
{
    public int 索引;
    public int 等级;
    public int 布置时间;
    public int 生长时间;
    public int 采集时间;
    public int 产出;
    public int 可以使用;
    public int 升级;
    public float 普通套餐;
    public float 精品套餐;
    public float 豪华套餐;
    public List<ValueTuple<string, int, float>> 烹饪列表 = new List<ValueTuple<string, int, float>>();
    public int 最小倍率;
    public int 最大倍率;
    public int 制作时间;
    public int 消耗;
    public int 发酵时间;
}

[Serializable]
public class 开局礼包
{
    public string 名称 = "";
    public bool 免费;
    public Dictionary<int, int> 道具索引_道具数量_字典 = new Dictionary<int, int>();
    public bool 已激活;
    public string 礼包物品介绍 = "";
}

[Serializable]
public class 据点
{
    public string 名称 = "";
    public int 类型;
    public int 路程;
    public int 层数;
    public int 危险度;
    public string npc等级 = "";
    public float npc数量;
    public int 已探索层数;
    public int 当前探索层数;
    public 道具 d;
    public int 等级;
    public List<僵尸> 僵尸列表 = new List<僵尸>();
    public 僵尸 尸潮领主;
    public int 领主索引;
    public bool 存在领主;
    public Dictionary<int, Dictionary<int, 据点2>> 据点内卡牌 = new Dictionary<int, Dictionary<int, 据点2>>();
    public bool 空据点;
    public int 索引;
}

[Serializable]
public class 据点2
{
    public int 类型;
    public string 名字 = "";
    public int 搜索时间;
    public int 个数;
    public string 等级 = "";
    public float 惊动概率;
    public int 休息倍率;
    public int 重量;
    public string 物品价值范围 = "";
    public int 最小价值;
    public int 最大价值;
    public int 初始等级;
    public int 据点状态;
    public int 生长倒计时;
    public int 产出奖励;
    public int 索引;
    public npc npc;
    public 道具 d;
    public List<僵尸> 僵尸列表 = new List<僵尸>();
    public 工作台等级 工作台;
    public Dictionary<string, float> 道具_概率 = new Dictionary<string, float>();
    public 道具 制作道具;
    public Dictionary<string, List<道具>> 道具字典预处理字典 = new Dictionary<string, List<道具>>();
}

[Serializable]
public class npc
{
    public int 索引;
    public string 名称 = "";
    public int 等级;
    public 道具 武器;
    public 道具 防具;
    public int _好感;
    public 道具 喜好;
    public string 价值范围 = "";
    public int 血量;
    public int 血量上限;
    public int 移速;
    public bool 在队伍里;
    public int 离队倒计时;
    public Dictionary<int, 道具> 背包 = new Dictionary<int, 道具>();
    public int 最小价值;
    public int 最大价值;
}
